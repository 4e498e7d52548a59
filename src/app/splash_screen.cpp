#include "app/splash_screen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/splash_artwork.h"

namespace orvanta {

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("flash"));
    setFixedSize(349, 178);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed = rect();
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

void SplashScreen::paintEvent(QPaintEvent*) {
    // The picture is one column and two rows larger than the window and is drawn unscaled from the
    // top-left corner, so its last column and rows fall outside.
    if (artwork_.isNull() || artwork_.devicePixelRatio() != devicePixelRatioF()) {
        artwork_ = DrawSplashArtwork(devicePixelRatioF());
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), artwork_);
}

}  // namespace orvanta
