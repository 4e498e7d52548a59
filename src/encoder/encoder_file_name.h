#pragma once

#include <string>

namespace orvanta {

// A path in the form it is handed to the encoder and the player: one they read as a file. A
// relative name whose first part looks like a protocol ("take2:final.mp4", "http:x.mp4") would be
// opened as that protocol, and one that begins with "-" could pass for an option; made absolute
// against the working folder, neither can. An absolute path, or an empty one, stays as it is.
std::string FileNameForEncoder(const std::string& path);

}  // namespace orvanta
