#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

namespace orvanta {

// Moves a window with the mouse while one button stays pressed on a surface of it, and stops
// the moment that button is let go. The window system's own move serves the left button only (it
// waits for the left button's release), so the other buttons are followed here.
class WindowDrag : public QObject {
public:
    // Starts following the mouse from where `press` happened; the object goes away by itself
    // when that button is released.
    static void Start(QWidget* window, QWidget* surface, const QMouseEvent& press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowDrag(QWidget* window, QWidget* surface, const QMouseEvent& press);

    QWidget* window_;
    QWidget* surface_;
    Qt::MouseButton button_;
    QPoint pressedAt_;      // the pointer at the press, on the screen
    QPoint windowAtPress_;  // the window's client area then, on the screen
};

}  // namespace orvanta
