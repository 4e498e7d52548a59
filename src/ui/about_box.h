#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvanta {

// The about box: the product name, the maker's site and the support address, both clickable.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* productLabel;   // product name
    QLabel* siteLabel;      // web site
    QLabel* supportLabel;   // support e-mail
    QPushButton* okButton;  // "OK"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvanta
