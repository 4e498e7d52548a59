#pragma once

#include <string>
#include <string_view>

namespace orvanta {

// Capitals of a to z only, leaving every other byte as it is: the case of file names and
// extensions, never of a locale.
std::string UpperCased(std::string_view text);
std::string LowerCased(std::string_view text);

}  // namespace orvanta
