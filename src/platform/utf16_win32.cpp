/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page calls, each in two passes: one
 * measures the result, the next fills a string of exactly that size.
 */
#include "platform/utf16.h"
#include "platform/windows_api.h"

namespace orvanta {

std::wstring WideFromUtf8(const std::string& text) {
    // Empty input returns at once, because a zero length would make the measuring call fail and
    // report 0.
    if (text.empty()) {
        return {};
    }
    // An explicit size rather than -1 keeps embedded NULs and writes no terminator into the
    // result.
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace orvanta
