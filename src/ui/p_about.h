#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvanta {

// The about box: the product name, the maker's site and the support address, both clickable.
class Tabout : public QDialog {
    Q_OBJECT

public:
    explicit Tabout(QWidget* parent = nullptr);

    QLabel* Label8;        // product name
    QLabel* Label5;        // web site
    QLabel* Label2;        // support e-mail
    QPushButton* Button1;  // "OK"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvanta
