#include "encoder/encoder_path.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvanta {

namespace {
#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
constexpr const char* kDefaultSystemFolder = "/usr/local/libexec/orvanta";
#endif
}  // namespace

std::string EncoderSystemFolder() {
#ifdef _WIN32
    char buffer[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) {
        return "C:\\Windows";  // Unusable answer: fall back to the usual place.
    }
    return std::string(buffer, length);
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
