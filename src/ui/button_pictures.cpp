/*
 * Draws the button icons with QPainter into pixmaps at device pixel ratios 1 and 2, so one set of
 * 32-unit coordinates serves both normal and double-density screens. Each picture is a drawing
 * function handed to drawnAtTwoScales, which adds both pixmaps to one QIcon.
 */
#include "ui/button_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace orvanta {

namespace {

constexpr int kSide = 32;

QIcon drawnAtTwoScales(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        // At scale 2 this is a 64 by 64 pixmap; the device pixel ratio set next keeps the painter
        // drawing in 32-unit coordinates.
        QPixmap pixmap(qRound(kSide * scale), qRound(kSide * scale));
        pixmap.setDevicePixelRatio(scale);
        // A new QPixmap has undefined contents, so it is cleared to transparent before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        // The painter is ended before addPixmap, so the icon gets the finished drawing.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void drawOpenFolder(QPainter& painter) {
    // The back of the folder with its tab.
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(14.5, 11);
    back.lineTo(27, 11);
    back.lineTo(27, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    painter.setPen(QPen(QColor(0x1c, 0x4f, 0x9c), 1.2));
    painter.setBrush(QColor(0x4a, 0x8b, 0xe0));
    painter.drawPath(back);
    // A sheet of paper peeking out.
    painter.setPen(QPen(QColor(0x9a, 0xa4, 0xb0), 1));
    painter.setBrush(Qt::white);
    // The sheet is drawn after the back and before the front, so the front covers its lower part:
    // the sheet spans y 6 to 18 and the front starts at 15.
    painter.drawRect(QRectF(7, 6, 16, 12));
    // The open front, tilted towards the viewer.
    QPainterPath front;
    front.moveTo(6, 15);
    front.lineTo(30, 15);
    front.lineTo(26, 27);
    front.lineTo(2, 27);
    front.closeSubpath();
    // A vertical gradient from the front's top edge at y 15 to its bottom at 27, light at the top
    // and darker below.
    QLinearGradient shade(0, 15, 0, 27);
    shade.setColorAt(0, QColor(0x8c, 0xc0, 0xff));
    shade.setColorAt(1, QColor(0x3a, 0x7b, 0xd5));
    painter.setPen(QPen(QColor(0x1c, 0x4f, 0x9c), 1.2));
    painter.setBrush(shade);
    painter.drawPath(front);
}

void drawArrow(QPainter& painter, qreal y, bool pointsRight, const QColor& colour) {
    // Pointing right, the tail is at x 4, the head starts at 19 and the tip is at 28; pointing
    // left mirrors these about x 16. The shaft is 6 units tall (y ± 3) and the head 16 (y ± 8).
    const qreal tail = pointsRight ? 4 : 28;
    const qreal tip = pointsRight ? 28 : 4;
    const qreal neck = pointsRight ? 19 : 13;
    QPainterPath arrow;
    arrow.moveTo(tail, y - 3);
    arrow.lineTo(neck, y - 3);
    arrow.lineTo(neck, y - 8);
    arrow.lineTo(tip, y);
    arrow.lineTo(neck, y + 8);
    arrow.lineTo(neck, y + 3);
    arrow.lineTo(tail, y + 3);
    arrow.closeSubpath();
    // The outline is a darker shade of the fill colour.
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawPath(arrow);
}

}  // namespace

QIcon OpenFolderPicture() {
    return drawnAtTwoScales(drawOpenFolder);
}

QIcon LoopArrowsPicture() {
    return drawnAtTwoScales([](QPainter& painter) {
        // At y 10 and 22 the heads span y 2 to 18 and 14 to 30, inside the 32-unit square.
        drawArrow(painter, 10, true, QColor(0xf5, 0x8a, 0x1f));
        drawArrow(painter, 22, false, QColor(0x3c, 0xb5, 0x4a));
    });
}

}  // namespace orvanta
