/*
 * Small file helpers for test checks: reading a file's bytes, spotting a leftover pending output,
 * and probing a result as a job would.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "media/probe.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

std::string FileContents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A stream that failed to open yields an empty range, hence "".
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool PendingFileIn(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".pending-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

MediaInfo ProbedFile(const std::filesystem::path& path) {
    MediaInfo info;
    if (!ProbeMediaInfo(path.string(), info).ok) {
        throw std::runtime_error("cannot probe " + path.string());
    }
    // Set after the probe, so the path given here replaces whatever the probe stored.
    info.fileName = path.string();
    return info;
}

}  // namespace orvanta::testing
