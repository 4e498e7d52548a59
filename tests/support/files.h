#pragma once

#include <filesystem>
#include <string>

namespace orvanta::testing {

// A file's bytes, "" when it cannot be read.
std::string FileContents(const std::filesystem::path& path);

// Whether a job's temporary output (a ".pending-" file) lies in the folder.
bool PendingFileIn(const std::filesystem::path& folder);

}  // namespace orvanta::testing
