#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvanta {

// The job writes into a new file beside the target, with the target's extension, named
// "<stem>.pending-<process id>-<tag><extension>", and only a finished job moves it over the
// target. Until then a file already at the target is untouched;
// a job that fails or is cancelled leaves nothing behind.
class SafeOutput {
public:
    // Creates the new, empty file; nothing when the target's folder does not take one.
    static std::optional<SafeOutput> Create(const std::string& targetPath);

    SafeOutput(SafeOutput&& other) noexcept;
    SafeOutput& operator=(SafeOutput&&) = delete;
    ~SafeOutput();  // removes the file unless it was committed

    const std::string& pendingPath() const { return pendingPath_; }
    const std::string& targetPath() const { return targetPath_; }

    // Moves the file over the target, which it replaces with the target's permissions and owner;
    // on failure the file stays and the reason is returned.
    std::optional<std::string> commit();
    // Removes the file.
    void discard();
    // Gives the file up without removing it; returns its path.
    std::string keep();

private:
    SafeOutput(std::string targetPath, std::string pendingPath);

    std::string targetPath_;
    std::string pendingPath_;  // empty once committed or discarded
};

// The id of the process that made a pending file of this name ("clip Fix.pending-4242-k3j9x0.mp4"
// gives 4242), or 0 when the name is no pending file's.
long PendingFileOwner(const std::string& name);

// Removes the pending files in `folder` whose process no longer runs: a run killed outright
// cannot remove its own.
void RemoveStalePendingFiles(const std::filesystem::path& folder);

// Whether two paths name the same file: the same text, or the same file through another letter
// case (where the file system ignores it), a relative form, or a link.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace orvanta
