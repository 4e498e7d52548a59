#pragma once

#include <string>
#include <string_view>

namespace orvanta {

// The fourteen video extensions, searched as one text.
inline constexpr std::string_view VideoExtensionList =
    "*.AVI;*.MPG;*.MPEG;*.WMV;*.MP4;*.M4V;*.FLV;*.MKV;*.WEBM;*.MOV;*.VOB;*.ASF;*.TS;*.MTS;";

// The open dialog's filter: one entry, "Video Files", over the whole list.
std::string OpenDialogFilter();

// The text from the last "." of the file name on, dot included; empty when the name has none.
// The name ends the path: a "/", "\" or ":" after the dot means the dot was not in the name.
std::string FileExtension(std::string_view path);

// Capitals of a to z only, leaving every other byte as it is.
std::string UpperCased(std::string_view text);
std::string LowerCased(std::string_view text);

// Whether the path's upper-cased extension occurs anywhere in VideoExtensionList. A substring
// search: .avi and .M pass, .MP3 and an empty extension do not.
bool PassesExtensionTest(std::string_view path);

}  // namespace orvanta
