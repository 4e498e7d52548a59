#pragma once

#include <filesystem>
#include <string>

// The core holds a path as bytes: the file system's own on POSIX, UTF-8 on Windows, so that any
// name reaches the system and ffmpeg.exe whole whatever the ANSI code page lacks. Every file call
// of the core takes its path through here; a std::string handed straight to std::filesystem would
// be read in the ANSI code page on Windows.
namespace orvanta {

std::filesystem::path PathFromBytes(const std::string& bytes);
std::string BytesFromPath(const std::filesystem::path& path);

}  // namespace orvanta
