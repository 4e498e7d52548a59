/*
 * On POSIX a path and its bytes are the same, so both conversions pass through unchanged.
 */
#include "platform/path_bytes.h"

namespace orvanta {

std::filesystem::path PathFromBytes(const std::string& bytes) {
    return std::filesystem::path(bytes);
}

std::string BytesFromPath(const std::filesystem::path& path) {
    return path.string();
}

}  // namespace orvanta
