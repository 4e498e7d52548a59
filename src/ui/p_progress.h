#pragma once

#include <QDialog>

namespace orvanta {

// The modal dialog in which a correction job runs.
class Tprogress : public QDialog {
    Q_OBJECT

public:
    explicit Tprogress(QWidget* parent = nullptr);
};

}  // namespace orvanta
