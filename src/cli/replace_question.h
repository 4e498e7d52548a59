#pragma once

#include <string>

namespace orvanta::cli {

// Asks on the terminal, as the window does, whether an existing `output` may be replaced; with no
// terminal to ask on, no permission.
bool MayReplaceOutput(const std::string& output);

}  // namespace orvanta::cli
