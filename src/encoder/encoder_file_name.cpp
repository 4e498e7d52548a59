#include "encoder/encoder_file_name.h"

#include <filesystem>

#include "platform/path_bytes.h"

namespace orvanta {

std::string FileNameForEncoder(const std::string& path) {
    const std::filesystem::path given = PathFromBytes(path);
    if (path.empty() || given.is_absolute()) {
        return path;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    // Without a working folder, "./" alone keeps the first part from reading as a protocol.
    return error ? "./" + path : BytesFromPath(absolute);
}

}  // namespace orvanta
