#pragma once

#include <QSlider>

namespace orvanta {

// The position slider, in hundredths of a second. It tells `changed` when the user lets go of the
// mouse (moved or not, thumb or track) or presses a key that moves it (Left, Right, Up, Down,
// Home, End, Page Up, Page Down); never when code sets it. The mouse wheel does not move it, so
// the thumb never stands where no preview was made. A maximum not above the minimum is ignored,
// and the position is kept within the range.
class PositionSlider : public QSlider {
    Q_OBJECT

public:
    explicit PositionSlider(QWidget* parent = nullptr);

    // Ignored unless `maximum` is above the minimum.
    void setMaximumPosition(int maximum);
    // Clamped into the range; does not tell `changed`.
    void setPosition(int position);

signals:
    void changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace orvanta
