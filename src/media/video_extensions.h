#pragma once

#include <string>
#include <string_view>

namespace orvanta {

// The fourteen video extensions, searched as one text.
inline constexpr std::string_view VideoExtensionList =
    "*.AVI;*.MPG;*.MPEG;*.WMV;*.MP4;*.M4V;*.FLV;*.MKV;*.WEBM;*.MOV;*.VOB;*.ASF;*.TS;*.MTS;";

// The open dialog's filter: one entry, "Video Files", over the whole list.
std::string OpenDialogFilter();

// Whether the path's upper-cased extension occurs anywhere in VideoExtensionList. A substring
// search: .avi and .M pass, .MP3 and an empty extension do not.
bool PassesExtensionTest(std::string_view path);

}  // namespace orvanta
