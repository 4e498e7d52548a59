#include "support/files.h"

#include <fstream>
#include <iterator>

namespace orvanta::testing {

namespace fs = std::filesystem;

std::string FileContents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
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

}  // namespace orvanta::testing
