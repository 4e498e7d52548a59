#pragma once

#include <string>
#include <vector>

namespace orvanta::cli {

// `orvanta-cli probe FILE...`: what the probe finds in each file, as "Name: value" lines (a blank
// line between files) or one JSON object a line. Returns the exit status: 3 when any file could
// not be loaded, 4 when the encoder does not answer. With `tracks`, each file's picture, sound
// and subtitle tracks instead, one a line under a heading, or one JSON array a file.
int RunProbe(const std::vector<std::string>& files, bool json, bool tracks = false);

}  // namespace orvanta::cli
