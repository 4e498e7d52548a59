#pragma once

#include <string>
#include <vector>

namespace orvanta::cli {

// `orvanta-cli probe FILE...`: what the probe finds in each file, as "Name: value" lines (a blank
// line between files) or one JSON object a line. Returns the exit status: 3 when any file could
// not be loaded, 4 when the encoder does not answer.
int RunProbe(const std::vector<std::string>& files, bool json);

}  // namespace orvanta::cli
