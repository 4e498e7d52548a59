#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta::testing {

// Makes `name` in this test program's clip folder with the real ffmpeg, given the arguments that
// stand between "ffmpeg -y" and the output path; a clip already made is reused. Throws when
// ffmpeg fails.
std::filesystem::path MakeClip(const std::string& name, const std::string& ffmpegArguments);

// The picture encoder generated clips use, "-c:v ..." and its options: H.264 where ffmpeg has
// libx264, else ffmpeg's own MPEG-4 (the Windows ffmpeg.exe is built without outside libraries).
// `rough` asks for a small, visibly damaged picture.
std::string PictureCodecArguments(bool rough = false);

// The folder the clips live in, removed when the test program ends.
std::filesystem::path ClipFolder();

// A text as one word of the system's shell: single-quoted on POSIX, double-quoted for cmd.exe.
std::string ShellQuoted(const std::string& text);

// Runs a shell command and returns what it printed on stdout and stderr.
std::string CommandOutput(const std::string& command);

// The packets of a video's first picture as the real ffmpeg lists them copied: duration, size
// and checksum of each, in order.
std::vector<std::string> PicturePackets(const std::filesystem::path& video);

}  // namespace orvanta::testing
