#pragma once

#include <filesystem>
#include <string>

#include "media/media_info.h"

namespace orvanta::testing {

// A file's bytes, "" when it cannot be read.
std::string FileContents(const std::filesystem::path& path);

// Whether a job's temporary output (a ".pending-" file) lies in the folder.
bool PendingFileIn(const std::filesystem::path& folder);

// The probe's description of `path`, its fileName set as a job takes it; raises
// std::runtime_error when the probe fails.
MediaInfo ProbedFile(const std::filesystem::path& path);

}  // namespace orvanta::testing
