#pragma once

#include <QFont>

namespace orvanta {

// Verdana 8 point (11 pixels high) where installed, else the platform's sans-serif at that size.
QFont ProgramFont(int pixelSize = 11);

}  // namespace orvanta
