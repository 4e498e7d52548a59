#include "encoder/encoder_path.h"

#include <cstdlib>

#include "platform/windows_api.h"
#ifdef _WIN32
#include "platform/utf16.h"
#endif

namespace orvanta {

namespace {
#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#ifndef ORVANTA_ENCODER_FOLDER
#define ORVANTA_ENCODER_FOLDER "/usr/local/libexec/orvanta"
#endif
// The install prefix's libexec/orvanta, fixed when the program is built.
constexpr const char* kDefaultSystemFolder = ORVANTA_ENCODER_FOLDER;
#endif
}  // namespace

std::string EncoderSystemFolder() {
#ifdef _WIN32
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return "C:\\Windows";  // No usable answer: fall back to the usual place.
    }
    return Utf8FromWide(std::wstring(buffer, length));
#else
    const char* configured = std::getenv("ORVANTA_WINDIR");
    if (configured != nullptr && *configured != '\0') {
        return configured;
    }
    return kDefaultSystemFolder;
#endif
}

std::string EncoderPath() {
    return EncoderSystemFolder() + kSeparator + "serviceqmpx493" + kSeparator + "client.exe";
}

}  // namespace orvanta
