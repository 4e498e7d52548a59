#pragma once

#include <filesystem>

namespace orvanta::testing {

// Notes every time any process opens one file, from the moment it is made (Linux's inotify):
// that a program never even opened a file, not only that it wrote nothing of it.
class OpenWatch {
public:
    explicit OpenWatch(const std::filesystem::path& file);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Whether the file was opened since the watch began (or since the last call).
    bool opened();

private:
    int descriptor_ = -1;
};

}  // namespace orvanta::testing
