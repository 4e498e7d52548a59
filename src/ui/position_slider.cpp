#include "ui/position_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace orvanta {

PositionSlider::PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 100);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(10);
    // A click on the track jumps there, so the frame previewed is the one under the mouse.
    setPageStep(1);
}

void PositionSlider::setMaximumPosition(int maximum) {
    if (maximum > minimum()) {
        const QSignalBlocker quiet(this);
        setMaximum(maximum);
        setTickInterval(std::max(1, maximum / 10));
    }
}

void PositionSlider::setPosition(int position) {
    const QSignalBlocker quiet(this);
    setValue(std::clamp(position, minimum(), maximum()));
}

void PositionSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    emit changed();
}

void PositionSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            QSlider::keyPressEvent(event);
            emit changed();
            return;
        default:
            QSlider::keyPressEvent(event);
    }
}

}  // namespace orvanta
