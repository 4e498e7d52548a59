#pragma once

#include <QDialog>

namespace orvanta {

// The about box: product name, the maker's site and support address.
class Tabout : public QDialog {
    Q_OBJECT

public:
    explicit Tabout(QWidget* parent = nullptr);
};

}  // namespace orvanta
