#pragma once

#include <QImage>
#include <QWidget>

namespace orvanta {

class MediaPlayer;

// The player's picture: the frame the player has due, drawn by the player at this widget's size
// in device pixels and shown as it is. Black until the first frame.
class PlayerPicture : public QWidget {
    Q_OBJECT

public:
    explicit PlayerPicture(QWidget* parent = nullptr);

    // The player drawing into this widget; nothing to draw without one.
    void setPlayer(MediaPlayer* player);
    // Draws the new frame, when the player has one due.
    void showNewPicture();
    bool hasPicture() const { return !image_.isNull(); }

signals:
    // The first frame has been painted on the screen.
    void firstPicturePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawCurrentPicture();

    MediaPlayer* player_ = nullptr;
    QImage image_;
    bool firstPainted_ = false;
};

}  // namespace orvanta
