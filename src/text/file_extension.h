#pragma once

#include <string>
#include <string_view>

namespace orvanta {

// The text from the last "." of the file name on, dot included; empty when the name has none.
// The name ends the path: a "/", "\" or ":" after the dot means the dot was not in the name.
std::string FileExtension(std::string_view path);

}  // namespace orvanta
