/*
 * Shows the MediaPlayer's current frame: the player renders straight into a QImage the size of
 * this widget in device pixels, and paintEvent copies it to the screen. showNewPicture is the
 * target of the player's new-picture callback, a resize redraws the current frame at the new size,
 * and setPlayer(nullptr) drops the image so the widget paints black.
 */
#include "ui/player_picture.h"

#include <QPainter>

#include "playback/media_player.h"

namespace orvanta {

PlayerPicture::PlayerPicture(QWidget* parent) : QWidget(parent) {
    // paintEvent covers every pixel, with the image or with black, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 90);
}

void PlayerPicture::setPlayer(MediaPlayer* player) {
    player_ = player;
    if (player_ == nullptr) {
        image_ = QImage();
    }
}

void PlayerPicture::showNewPicture() {
    if (player_ != nullptr && player_->pictureDue()) {
        drawCurrentPicture();
    }
}

void PlayerPicture::drawCurrentPicture() {
    const QSize pixels = size() * devicePixelRatioF();
    if (player_ == nullptr || pixels.isEmpty()) {
        return;
    }
    // Reallocated only when the size in device pixels changes; the player writes rows of
    // bytesPerLine bytes into bits().
    if (image_.size() != pixels) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(devicePixelRatioF());
    }
    player_->renderPicture(image_.width(), image_.height(),
                           static_cast<std::size_t>(image_.bytesPerLine()), image_.bits());
    update();
}

void PlayerPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(QPoint(0, 0), image_);
    // Emitted once in the widget's life, however many frames follow.
    if (!firstPainted_) {
        firstPainted_ = true;
        emit firstPicturePainted();
    }
}

void PlayerPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!image_.isNull()) {
        drawCurrentPicture();  // the frame shown, at the new size
    }
}

}  // namespace orvanta
