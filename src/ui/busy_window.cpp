#include "ui/busy_window.h"

namespace orvanta {

BusyWindow::BusyWindow(QWidget* window, Qt::CursorShape cursor) : window_(window) {
    window_->setEnabled(false);
    window_->setCursor(cursor);
}

BusyWindow::~BusyWindow() {
    window_->unsetCursor();
    window_->setEnabled(true);
}

}  // namespace orvanta
