#pragma once

#include <QMainWindow>

namespace orvanta {

// The main window: one fixed-size frame whose client area holds every control at its place.
class Tmain : public QMainWindow {
    Q_OBJECT

public:
    explicit Tmain(QWidget* parent = nullptr);

    // The client area below the menu bar, 481 x 434 pixels; controls are placed on it.
    QWidget* clientArea() const { return client_; }

private:
    QWidget* client_;
};

}  // namespace orvanta
