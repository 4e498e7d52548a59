/*
 * Draws a measured sync map into a plot area inside fixed margins, with sound lateness in
 * milliseconds upward and time along the file across. paintEvent first finds the vertical range
 * from each piece's start and end lateness. It then draws the millisecond grid and minute labels,
 * the dots that lie near the map, each piece's line with a dashed mark where each later piece
 * starts, and finally the frame. Every position goes through the x and y lambdas, which scale
 * seconds against seconds_ and clamp milliseconds into the range.
 */
#include "ui/sync_map_plot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orvanta {

namespace {

// Room for the milliseconds at the left and the minutes below.
constexpr int kLeftMargin = 48;
constexpr int kBottomMargin = 20;
constexpr int kMargin = 8;
// A dot further than this (seconds) from the map is left out: a chance match seconds off would
// squeeze the pieces into one line.
constexpr double kDotReach = 0.5;

// Steps of the scales that read well: 1, 2 or 5 of a power of ten.
double niceStep(double span, int marks) {
    // Returns the first of 1, 2, 5 or 10 times the power of ten below span/marks that reaches
    // span/marks; a span of 340 over 5 marks gives rough 68, power 10 and a step of 100.
    const double rough = span / std::max(1, marks);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (rough <= step * power) {
            return step * power;
        }
    }
    return 10 * power;
}

}  // namespace

// The length is held at one second or more, so the x mapping never divides by zero or by a
// negative length.
SyncMapPlot::SyncMapPlot(MapSuggestion map, double seconds, QWidget* parent)
    : QWidget(parent), map_(std::move(map)), seconds_(std::max(seconds, 1.0)) {
    setMinimumSize(sizeHint());
    setObjectName(QStringLiteral("syncMapPlot"));
}

void SyncMapPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(kLeftMargin, kMargin, width() - kLeftMargin - kMargin,
                      height() - kMargin - kBottomMargin);
    painter.fillRect(area, palette().base());

    // The milliseconds shown: every piece, with room around it.
    double lowest = 0, highest = 0;
    // Both ends start at zero, so zero lateness is always inside the range; each piece adds its
    // start and its end after drift over its length.
    for (const MeasuredPiece& piece : map_.pieces) {
        for (const double late : {piece.soundLate, piece.soundLate + piece.driftPercent / 100 *
                                                                         (piece.to - piece.from)}) {
            lowest = std::min(lowest, late * 1000);
            highest = std::max(highest, late * 1000);
        }
    }
    // The margin is 15 % of the span but at least 50 ms: pieces between -1920 and 0 ms give 288 ms
    // on each side, so the range runs from -2208 to 288.
    const double room = std::max(50.0, (highest - lowest) * 0.15);
    lowest -= room;
    highest += room;
    const auto x = [&](double seconds) { return area.left() + area.width() * seconds / seconds_; };
    const auto y = [&](double milliseconds) {
        const double clamped = std::clamp(milliseconds, lowest, highest);
        return area.bottom() - area.height() * (clamped - lowest) / (highest - lowest);
    };

    painter.setPen(palette().color(QPalette::Mid));
    const double msStep = niceStep(highest - lowest, 5);
    for (double ms = std::ceil(lowest / msStep) * msStep; ms <= highest; ms += msStep) {
        painter.drawLine(QPointF(area.left(), y(ms)), QPointF(area.right(), y(ms)));
        painter.drawText(QRectF(0, y(ms) - 8, kLeftMargin - 4, 16),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(ms, 'f', 0) + QStringLiteral(" ms"));
    }
    // The time scale steps in whole minutes: a 7200 s file is 120 minutes, so rough is 20 and the
    // labels fall every 20 minutes (1200 s).
    const double timeStep = niceStep(seconds_ / 60, 6) * 60;
    for (double t = 0; t <= seconds_; t += timeStep) {
        painter.drawText(QRectF(x(t) - 30, area.bottom() + 2, 60, kBottomMargin - 2),
                         Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("%1:%2")
                             .arg(static_cast<int>(t) / 60)
                             .arg(static_cast<int>(t) % 60, 2, 10, QLatin1Char('0')));
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Dark));
    const SyncMap pieces = MapOfPieces(map_.pieces);
    for (const MapDot& dot : map_.dots) {
        // The dot is compared with the lateness the pieces give at its time, in seconds, before
        // being scaled to milliseconds.
        if (std::abs(dot.soundLate - SoundLateAt(pieces, dot.time)) <= kDotReach) {
            painter.drawEllipse(QPointF(x(dot.time), y(dot.soundLate * 1000)), 2, 2);
        }
    }

    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    for (std::size_t i = 0; i < map_.pieces.size(); ++i) {
        const MeasuredPiece& piece = map_.pieces[i];
        const double end = piece.soundLate + piece.driftPercent / 100 * (piece.to - piece.from);
        painter.drawLine(QPointF(x(piece.from), y(piece.soundLate * 1000)),
                         QPointF(x(piece.to), y(end * 1000)));
        if (i > 0) {
            QPen jump(palette().color(QPalette::Text), 1, Qt::DashLine);
            painter.setPen(jump);
            painter.drawLine(QPointF(x(piece.from), area.top()),
                             QPointF(x(piece.from), area.bottom()));
            // The highlight pen is restored so the next piece's line is drawn in it again.
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        }
    }
    painter.setPen(palette().color(QPalette::Mid));
    // Without clearing the brush, the frame would be filled over everything drawn before it.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

}  // namespace orvanta
