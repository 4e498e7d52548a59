#pragma once

#include <QLineEdit>

namespace orvanta {

// A delay in seconds: takes only digits, Backspace and one point ("," types it too) as they are
// typed, holds at most six characters, and corrects its text by the delay rule when the focus
// leaves it; pasted text in another form of number is written as a delay then.
class DelayEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DelayEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace orvanta
