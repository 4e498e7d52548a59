#pragma once

#include <string>

// Windows only: the core's UTF-8 and the system's UTF-16, for the wide API.
namespace orvanta {

// Bytes that are not UTF-8 become U+FFFD, as the system does.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace orvanta
