/*
 * Paints the splash picture into an image sized in device pixels, while every drawing step works
 * in the 350 x 180 logical coordinates and the image's pixel ratio scales them. DrawSplashArtwork
 * lays down the gradient ground first, then calls drawLoopArrow twice on one circle to make the
 * two halves of the loop, then adds the name and the logo panel. Each layer is painted over the
 * ones before it.
 */
#include "app/splash_artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "ui/program_font.h"

namespace orvanta {

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 180;

// One half of the loop: an arc travelling clockwise from `startDegrees` over `spanDegrees`, with
// an arrowhead at its end pointing the way it travels.
void drawLoopArrow(QPainter& painter, QPointF centre, qreal radius, qreal startDegrees,
                   qreal spanDegrees, const QColor& colour) {
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPen pen(colour, 11, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // QPainter takes angles in sixteenths of a degree, counter-clockwise positive, so the negated
    // span runs clockwise; for example, 165 over 135 ends at 30 degrees.
    painter.drawArc(circle, qRound(startDegrees * 16), qRound(-spanDegrees * 16));

    const qreal end = qDegreesToRadians(startDegrees - spanDegrees);
    // Screen y grows downwards, hence the minus on the sine.
    const QPointF tip(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
    const QPointF along(qSin(end), qCos(end));  // direction of clockwise travel on screen
    const QPointF across(-along.y(), along.x());
    QPolygonF head;
    // The head's point lies 13 pixels ahead along the travel, and its base is 24 wide across the
    // arc's end; the flat cap keeps the arc from reaching past the tip.
    head << tip + along * 13 << tip + across * 12 << tip - across * 12;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(head);
}

}  // namespace

QImage DrawSplashArtwork(qreal devicePixelRatio) {
    // The size is rounded up so the image covers the whole logical area: at a ratio of 1.5 it is
    // 525 x 270 pixels.
    QImage image(qCeil(kWidth * devicePixelRatio), qCeil(kHeight * devicePixelRatio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 0, kHeight);
    ground.setColorAt(0, QColor(0x2a, 0x62, 0xb8));
    ground.setColorAt(1, QColor(0x0d, 0x2a, 0x62));
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), ground);

    const QPointF centre(kWidth / 2.0, 62);
    drawLoopArrow(painter, centre, 36, 165, 135, QColor(0xf5, 0x8a, 0x1f));
    // The second half runs from -15 to -150 degrees, opposite the first (165 to 30), which leaves
    // a 45-degree gap between the halves on each side.
    drawLoopArrow(painter, centre, 36, -15, 135, QColor(0x3c, 0xb5, 0x4a));

    QFont nameFont = ProgramFont(38);
    nameFont.setBold(true);
    painter.setFont(nameFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 112, kWidth, 50), Qt::AlignCenter, QStringLiteral("Orvanta"));

    // The panel sits 12 pixels in from the right edge and 10 down from the top.
    const QRectF logoPanel(kWidth - 62, 10, 50, 24);
    painter.setPen(QPen(QColor(255, 255, 255, 180), 1));
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawRoundedRect(logoPanel, 4, 4);
    QFont logoFont = ProgramFont(11);
    logoFont.setBold(true);
    painter.setFont(logoFont);
    painter.setPen(Qt::white);
    painter.drawText(logoPanel, Qt::AlignCenter, QStringLiteral("A/V"));
    return image;
}

}  // namespace orvanta
