#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace orvanta::testing {

// What a program did to a folder on a file system too small for its output.
struct SmallDiskRun {
    Finished finished;
    std::string earlierFile;              // the contents of the file that was there before
    std::vector<std::string> filesAfter;  // the folder's file names once the program ended
};

// Runs `arguments` in a private mount namespace where the folder "DISK" (each "DISK/" in them
// is replaced) is a tmpfs of `bytes` (rounded up to pages) holding "DISK/earlier.mp4" with a few
// bytes; user namespaces make this work without root (POSIX only).
SmallDiskRun RunOnSmallDisk(std::uint64_t bytes, std::vector<std::string> arguments);

// The bytes of an MP4's index, its 'moov' box, 0 when it has none.
std::uint64_t Mp4IndexBytes(const std::filesystem::path& file);

// The room a disk must have for a program that writes `output` beside the earlier file: enough
// for its media, but not for its index, as a full disk meets an MP4 muxer that closes the file.
std::uint64_t RoomWithoutTheIndex(const std::filesystem::path& output);

}  // namespace orvanta::testing
