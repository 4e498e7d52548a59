#pragma once

#include <QProgressBar>

namespace orvanta {

// A green bar from 0 to 100 that shows its value as a percentage and holds any value given to it
// within that range.
class Gauge : public QProgressBar {
    Q_OBJECT

public:
    explicit Gauge(QWidget* parent = nullptr);
    void setProgress(int value);
};

}  // namespace orvanta
