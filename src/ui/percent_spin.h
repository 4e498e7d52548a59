#pragma once

#include <QSpinBox>

namespace orvanta {

// A percentage from 20 to 800: takes only digits and Backspace as they are typed, up to four of
// them, lets any such text stand while it is edited, and corrects it by the percentage rule when
// the focus leaves. The arrows and the Up and Down keys step by 1 within the range.
class PercentSpin : public QSpinBox {
    Q_OBJECT

public:
    explicit PercentSpin(QWidget* parent = nullptr);

    // The value the text stands for now (20 when it is no whole number), before any correction.
    int percent() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
};

}  // namespace orvanta
