/*
 * Keeps a QSlider silent when code moves it and gives one `changed` signal for moves the user
 * finishes. setMaximumPosition and setPosition block all signals while they change the range or
 * value. A press on the track first moves the value to the pointer, and then QSlider handles the
 * press as usual. Release and navigation keys emit `changed` only after the base class has applied
 * the move, and wheel events are swallowed.
 */
#include "ui/position_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace orvanta {

PositionSlider::PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 100);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(10);
}

void PositionSlider::setMaximumPosition(int maximum) {
    if (maximum > minimum()) {
        const QSignalBlocker quiet(this);
        setMaximum(maximum);
        // The tick and page step are a tenth of the range, but at least 1: a maximum of 8200 gives
        // 820, and a maximum of 5 gives 1.
        setTickInterval(std::max(1, maximum / 10));
        setPageStep(std::max(1, maximum / 10));
    }
}

void PositionSlider::setPosition(int position) {
    const QSignalBlocker quiet(this);
    setValue(std::clamp(position, minimum(), maximum()));
}

// A press on the track puts the thumb there, so the frame previewed is the one under the mouse.
void PositionSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        const QPoint at = event->position().toPoint();
        if (!handle.contains(at)) {
            const QRect groove =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            // Subtracting half the handle centres the thumb on the pointer. With a groove at x 0
            // that is 210 wide, a handle 10 wide and a click at x 105, offset is 100 of a span of
            // 200, so the value lands at half the range.
            const int span = groove.width() - handle.width();
            const int offset = at.x() - groove.x() - handle.width() / 2;
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), offset, span,
                                                     option.upsideDown));
        }
    }
    // The handle now sits under the pointer, so the base handler can begin a drag from here.
    QSlider::mousePressEvent(event);
}

void PositionSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    // This is emitted after any button's release, even when nothing moved.
    emit changed();
}

void PositionSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The base class moves the value first, so listeners read the new position.
            QSlider::keyPressEvent(event);
            emit changed();
            return;
        default:
            QSlider::keyPressEvent(event);
    }
}

void PositionSlider::wheelEvent(QWheelEvent* event) {
    event->accept();  // taken, and nothing moves
}

}  // namespace orvanta
