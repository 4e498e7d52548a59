#include "measure/scratch_files.h"

#include <fstream>
#include <system_error>

namespace orvanta {

namespace {

// The whole file in elements of the buffer's type, read at once: a minute of sound is a few
// megabytes, too many to take a character at a time.
template <typename Buffer>
Buffer readWhole(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        return {};
    }
    Buffer buffer;
    buffer.resize(static_cast<std::size_t>(size) / sizeof(typename Buffer::value_type));
    file.read(reinterpret_cast<char*>(buffer.data()),
              static_cast<std::streamsize>(buffer.size() * sizeof(typename Buffer::value_type)));
    buffer.resize(static_cast<std::size_t>(file.gcount()) / sizeof(typename Buffer::value_type));
    return buffer;
}

}  // namespace

std::string ReadScratchText(const std::filesystem::path& path) {
    return readWhole<std::string>(path);
}

std::vector<std::uint8_t> ReadScratchBytes(const std::filesystem::path& path) {
    return readWhole<std::vector<std::uint8_t>>(path);
}

std::vector<float> ReadScratchSamples(const std::filesystem::path& path) {
    return readWhole<std::vector<float>>(path);
}

}  // namespace orvanta
