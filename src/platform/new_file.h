#pragma once

#include <string>

namespace orvanta {

// Creates an empty file at `path` only when nothing stands there yet, in one step of the file
// system, so two writers can never both believe they made it. False when anything is in the way
// or the folder refuses.
bool CreateNewFile(const std::string& path);

// Gives `to` the owner and group of `from`, as far as this user may; failures change nothing.
// Windows keeps owners with the folder's rules, so nothing is done there.
void CopyOwner(const std::string& from, const std::string& to);

}  // namespace orvanta
