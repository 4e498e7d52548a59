#pragma once

#include <filesystem>
#include <string>

namespace orvanta {

// A new folder of its own under the system's temporary folder, for the encoder's intermediate
// files, removed with the object. Its name, "orvanta-<purpose>-<process id>-<random>", tells
// which process made it, so a folder left behind by a process that was killed (nothing removes
// it then) is removed when the next one is made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The id of the process that made a scratch folder of this name ("orvanta-measure-4242-17"
// gives 4242), or 0 when the name is no scratch folder's.
long ScratchFolderOwner(const std::string& name);

// Removes the scratch folders in `folder` whose process no longer runs.
void RemoveStaleScratchFolders(const std::filesystem::path& folder);

}  // namespace orvanta
