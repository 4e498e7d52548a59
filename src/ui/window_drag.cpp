#include "ui/window_drag.h"

#include <QMouseEvent>
#include <QWidget>

namespace orvanta {

void WindowDrag::Start(QWidget* window, QWidget* surface, const QMouseEvent& press) {
    new WindowDrag(window, surface, press);
}

// Measured from the press itself: the pointer may have moved on before the press is handled. The
// window is placed by its client area, whose position, unlike the frame's, is known from the
// first moment a window manager has framed it.
WindowDrag::WindowDrag(QWidget* window, QWidget* surface, const QMouseEvent& press)
    : QObject(surface),
      window_(window),
      surface_(surface),
      button_(press.button()),
      pressedAt_(press.globalPosition().toPoint()),
      windowAtPress_(window->geometry().topLeft()) {
    surface_->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != surface_) {
        return false;
    }
    if (event->type() == QEvent::MouseMove &&
        static_cast<QMouseEvent*>(event)->buttons().testFlag(button_)) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint travelled = move->globalPosition().toPoint() - pressedAt_;
        window_->setGeometry(QRect(windowAtPress_ + travelled, window_->size()));
        return true;
    }
    // Ends on the button's release, or on a move without it should that release have gone
    // elsewhere.
    const bool released = (event->type() == QEvent::MouseButtonRelease &&
                           static_cast<QMouseEvent*>(event)->button() == button_) ||
                          event->type() == QEvent::MouseMove;
    if (released) {
        surface_->removeEventFilter(this);
        deleteLater();
        return true;
    }
    return false;
}

}  // namespace orvanta
