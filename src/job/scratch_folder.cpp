/*
 * Makes a folder of its own under the system temporary folder and removes it, with its contents,
 * along with the object. The constructor first sweeps the temporary folder of scratch folders
 * whose owning process has ended. It then tries up to 100 random names that carry this process's
 * id, and ScratchFolderOwner reads that id back from a name for the sweep.
 */
#include "job/scratch_folder.h"

#include <charconv>
#include <random>

#include "platform/path_bytes.h"
#include "platform/process_id.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPrefix = "orvanta-";
}

long ScratchFolderOwner(const std::string& name) {
    // orvanta-<purpose>-<id>-<random>: the id stands between the last two dashes.
    if (!name.starts_with(kPrefix)) {
        return 0;
    }
    const std::size_t lastDash = name.rfind('-');
    const std::size_t idDash = lastDash == 0 ? std::string::npos : name.rfind('-', lastDash - 1);
    // The id's dash must lie past the prefix: in "orvanta-4242-17" it is the prefix's own dash, so
    // the name gives 0.
    if (idDash == std::string::npos || idDash < kPrefix.size()) {
        return 0;
    }
    long id = 0;
    const char* begin = name.data() + idDash + 1;
    const char* end = name.data() + lastDash;
    const auto [stop, error] = std::from_chars(begin, end, id);
    // Every character between the two dashes must be a digit of a positive id, so
    // "orvanta-measure-42x-17" gives 0.
    return error == std::errc() && stop == end && begin != end && id > 0 ? id : 0;
}

void RemoveStaleScratchFolders(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const long owner = ScratchFolderOwner(BytesFromPath(entry->path().filename()));
        std::error_code ignored;
        if (owner != 0 && owner != CurrentProcessId() && entry->is_directory(ignored) &&
            !ProcessRuns(owner)) {
            fs::remove_all(entry->path(), ignored);
        }
    }
}

ScratchFolder::ScratchFolder(const std::string& purpose) {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) {
        // Without a temporary folder, path_ stays empty and the destructor removes nothing.
        return;
    }
    RemoveStaleScratchFolders(temporary);
    std::random_device random;
    const std::string stem =
        std::string(kPrefix) + purpose + "-" + std::to_string(CurrentProcessId()) + "-";
    // Stops at the first folder made; a name that exists already fails, and the next try draws a
    // new number. After 100 failures path_ stays empty.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path candidate = temporary / (stem + std::to_string(random()));
        if (fs::create_directory(candidate, error)) {
            path_ = candidate;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) {
        fs::remove_all(path_, ignored);
    }
}

}  // namespace orvanta
