#pragma once

#include <string>

namespace orvanta {

// Creates an empty file at `path` only when nothing stands there yet, in one step of the file
// system, so two writers can never both believe they made it. False when anything is in the way
// or the folder refuses.
bool CreateNewFile(const std::string& path);

}  // namespace orvanta
