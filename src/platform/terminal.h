#pragma once

#include <cstdio>

namespace orvanta {

// Whether the stream is connected to a terminal (a console window on Windows).
bool IsTerminal(std::FILE* stream);

}  // namespace orvanta
