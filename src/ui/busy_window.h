#pragma once

#include <QPointer>
#include <QWidget>

namespace orvanta {

// While it lives, the window takes no input and shows the busy cursor; both come back on every
// way out of the scope, an exception included, and so does the keyboard focus, which disabling
// the window takes away.
class BusyWindow {
public:
    BusyWindow(QWidget* window, Qt::CursorShape cursor);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* window_;
    QPointer<QWidget> focused_;
};

}  // namespace orvanta
