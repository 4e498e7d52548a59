#include "ui/gauge.h"

namespace orvanta {

Gauge::Gauge(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setFormat(QStringLiteral("%p%"));
    setAlignment(Qt::AlignCenter);
    // The Highlight role colours the filled part in styles that use the palette.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, QColor(0x2e, 0xb8, 0x3a));
    setPalette(colours);
}

void Gauge::setProgress(int value) {
    // QProgressBar::setValue ignores values outside the range, so they are clamped instead: 130
    // shows 100% and -5 shows 0%.
    setValue(std::clamp(value, minimum(), maximum()));
}

}  // namespace orvanta
