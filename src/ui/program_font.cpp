/*
 * Returns Verdana at a pixel size, with sans-serif as the fallback hint.
 */
#include "ui/program_font.h"

namespace orvanta {

QFont ProgramFont(int pixelSize) {
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace orvanta
