/*
 * Disables the window and sets its cursor on construction; the destructor undoes both and
 * refocuses the widget that had the focus.
 */
#include "ui/busy_window.h"

namespace orvanta {

BusyWindow::BusyWindow(QWidget* window, Qt::CursorShape cursor)
    : window_(window), focused_(window->focusWidget()) {
    window_->setEnabled(false);
    window_->setCursor(cursor);
}

BusyWindow::~BusyWindow() {
    window_->unsetCursor();
    window_->setEnabled(true);
    // A QPointer reads null once its widget is deleted, so a widget gone meanwhile is skipped, as
    // is one still disabled.
    if (focused_ != nullptr && focused_->isEnabled()) {
        focused_->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace orvanta
