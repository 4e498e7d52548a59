/*
 * On Windows paths pass through UTF-16: bytes are read as UTF-8 and written back as UTF-8.
 */
#include "platform/path_bytes.h"
#include "platform/utf16.h"

namespace orvanta {

std::filesystem::path PathFromBytes(const std::string& bytes) {
    return std::filesystem::path(WideFromUtf8(bytes));
}

std::string BytesFromPath(const std::filesystem::path& path) {
    return Utf8FromWide(path.wstring());
}

}  // namespace orvanta
