/*
 * Gives a job a temporary file beside its target and moves it over the target only on commit.
 * Create first clears pending files of ended processes from the target's folder. It then makes a
 * new file whose name carries this process's id and a random tag. The object holds that path until
 * commit, discard or keep empties it, and the destructor discards whatever is still held.
 * PendingFileOwner parses such a name back, so RemoveStalePendingFiles can tell whose a file is.
 */
#include "job/safe_output.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "platform/new_file.h"
#include "platform/path_bytes.h"
#include "platform/process_id.h"
#include "text/file_extension.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// The longest file name most file systems take, in bytes.
constexpr std::size_t kLongestName = 255;

constexpr std::string_view kPendingMark = ".pending-";
constexpr std::size_t kTagLength = 6;

std::string randomTag() {
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // sizeof kLetters counts the closing null, so the last index is sizeof - 2: 36 characters,
    // picked by indices 0 to 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string tag;
    for (std::size_t i = 0; i < kTagLength; ++i) {
        tag += kLetters[pick(generator)];
    }
    return tag;
}

bool isTagLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

long PendingFileOwner(const std::string& name) {
    // <stem>.pending-<process id>-<tag><extension>: the last mark, then digits, a dash, the tag.
    const std::size_t mark = name.rfind(kPendingMark);
    if (mark == std::string::npos) {
        return 0;
    }
    const char* begin = name.data() + mark + kPendingMark.size();
    const char* end = name.data() + name.size();
    long id = 0;
    const auto [stop, error] = std::from_chars(begin, end, id);
    // The id must be positive digits, followed by a dash and exactly six tag letters. The length
    // check comes before *stop is read, so a name cut short never reads past its end.
    if (error != std::errc() || stop == begin || id <= 0 || end - stop < 1 + long{kTagLength} ||
        *stop != '-' || !std::all_of(stop + 1, stop + 1 + kTagLength, isTagLetter)) {
        return 0;
    }
    const std::string_view rest(stop + 1 + kTagLength,
                                static_cast<std::size_t>(end - stop) - 1 - kTagLength);
    // Only one extension with no further dot, or nothing, may follow the tag:
    // "a.pending-42-abcdef.mp4.part" gives 0.
    return rest.empty() || (rest.front() == '.' && rest.find('.', 1) == std::string_view::npos) ? id
                                                                                                : 0;
}

void RemoveStalePendingFiles(const fs::path& folder) {
    std::error_code error;
    // An empty folder stands for the current one, as a bare file name has no folder part.
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        const long owner = PendingFileOwner(BytesFromPath(entry->path().filename()));
        std::error_code ignored;
        // Only regular files are removed, and only those whose owner is another process that no
        // longer runs.
        if (owner != 0 && owner != CurrentProcessId() && entry->is_regular_file(ignored) &&
            !ProcessRuns(owner)) {
            fs::remove(entry->path(), ignored);
        }
    }
}

std::optional<SafeOutput> SafeOutput::Create(const std::string& targetPath) {
    const std::string extension = FileExtension(targetPath);
    std::string stem = targetPath.substr(0, targetPath.size() - extension.size());
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, the start of the name.
    const std::size_t nameStart = stem.find_last_of("/\\") + 1;
    // What a killed run left in this folder goes now: nothing else would remove it.
    RemoveStalePendingFiles(PathFromBytes(stem.substr(0, nameStart)));
    const std::string mark = std::string(kPendingMark) + std::to_string(CurrentProcessId()) + "-";
    // The temporary name is longer than the target's by its mark and tag: where that would pass
    // the longest name, the name's stem gives way, never its folder or extension.
    const std::size_t pendingLength =
        stem.size() - nameStart + mark.size() + kTagLength + extension.size();
    if (pendingLength > kLongestName) {
        // For a 250-byte name stem, mark ".pending-4242-" (14), tag 6 and ".mp4" (4) make 274, so
        // 19 bytes come off the stem. At least one character of the name stays.
        stem.resize(std::max(nameStart + 1, stem.size() - (pendingLength - kLongestName)));
    }
    // Each try draws a fresh tag; after twenty refusals from CreateNewFile, nothing is returned.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string pending = stem + mark + randomTag() + extension;
        if (CreateNewFile(pending)) {
            return SafeOutput(targetPath, pending);
        }
    }
    return std::nullopt;
}

SafeOutput::SafeOutput(std::string targetPath, std::string pendingPath)
    : targetPath_(std::move(targetPath)), pendingPath_(std::move(pendingPath)) {}

SafeOutput::SafeOutput(SafeOutput&& other) noexcept
    : targetPath_(std::move(other.targetPath_)), pendingPath_(std::move(other.pendingPath_)) {
    // Clearing the moved-from path keeps its destructor from removing the file this object now
    // holds.
    other.pendingPath_.clear();
}

SafeOutput::~SafeOutput() {
    discard();
}

std::optional<std::string> SafeOutput::commit() {
    std::error_code error;
    const fs::path target = PathFromBytes(targetPath_);
    const fs::path pending = PathFromBytes(pendingPath_);
    // A file that is replaced keeps who may read it, and whose it is.
    if (fs::is_regular_file(target, error)) {
        const fs::perms mode = fs::status(target, error).permissions();
        if (!error) {
            fs::permissions(pending, mode, error);
        }
        CopyOwner(targetPath_, pendingPath_);
    }
    error.clear();
    fs::rename(pending, target, error);
    if (error) {
        return error.message();
    }
    // The path is cleared only after the rename succeeds. After a failed one it is still held, so
    // discard or the destructor removes the pending file later.
    pendingPath_.clear();
    return std::nullopt;
}

void SafeOutput::discard() {
    if (!pendingPath_.empty()) {
        std::error_code ignored;
        fs::remove(PathFromBytes(pendingPath_), ignored);
        pendingPath_.clear();
    }
}

std::string SafeOutput::keep() {
    // Returns the path and empties the member, so the destructor leaves the file where it is.
    return std::exchange(pendingPath_, std::string());
}

bool IsSameFile(const std::string& first, const std::string& second) {
    if (first == second) {
        return true;
    }
    std::error_code error;
    // A false result, or an error such as a path that does not exist yet, falls through to the
    // canonical comparison.
    if (fs::equivalent(PathFromBytes(first), PathFromBytes(second), error) && !error) {
        return true;
    }
    // A target that does not exist yet can still be the source by another spelling.
    const fs::path a = fs::weakly_canonical(PathFromBytes(first), error);
    if (error) {
        return false;
    }
    const fs::path b = fs::weakly_canonical(PathFromBytes(second), error);
    // weakly_canonical resolves the existing part of a path and appends the rest, so a new target
    // in a linked folder can still match.
    return !error && a == b;
}

}  // namespace orvanta
