#pragma once

#include <filesystem>
#include <string>

namespace orvanta::testing {

// A video that a Debian package ships, fetched into a cache outside the repository by
// scripts/real-footage on first use: "diver.mov", "ChID-BLITS-EBU.mp4", "cockatoo.mp4", the
// cartoons "win005.mkv", "play101.mkv" and the like.
std::filesystem::path RealVideo(const std::string& name);

// `video` played over and over until it lasts at least `seconds` (0: once), coded as H.264 and
// AAC in MP4 at its own frame rate, in step: the untouched original that copies are made from.
std::filesystem::path RealMaster(const std::string& video, const std::string& name,
                                 double seconds = 0);

// The same for any video file, such as footage that checks the work apart from the corpus.
std::filesystem::path MasterOf(const std::filesystem::path& video, const std::string& name,
                               double seconds = 0);

// How long the video lasts, in seconds, as its container states it.
double DurationOf(const std::filesystem::path& video);

// The picture's frame rate as its container states it, in frames a second.
double FrameRateOf(const std::filesystem::path& video);

// The cartoons one after another, at 12 frames a second: pictures that stand still for a while
// and then jump, and sound that is music and effects.
std::filesystem::path CartoonsMaster(const std::string& name);

// The packaged videos of every kind one after another at 25 frames a second, 640 x 360, each
// letterboxed as it needs: a channel ident, a dive, a bird, a talk, a game's trailer, cartoons.
std::filesystem::path CompilationMaster(const std::string& name);

// Copies of a master that are in step with themselves, made the ways copies of a video differ in
// the wild, and one that is not (its picture re-timed against its own sound).
enum class CopyKind {
    Degraded,        // half the size, coded badly, its sound mono, narrow, noisy, at 32 kb/s
    Trimmed,         // 20 s cut from its head and 15 s from its tail
    OtherFrameRate,  // converted to 25 frames a second (to 29.97 from 25), its timing kept
    Drifting,        // both streams 0.1 % slower, as by another clock
    SpedUp,          // both streams 25/24 faster, as a PAL transfer of a film
    ReTimed,         // its picture's frames stamped at 25 where they were at 29.97; sound as it was
};
std::filesystem::path CopyOf(const std::filesystem::path& master, CopyKind kind,
                             const std::string& name);

// `clip` with its picture coded again, as a new download of it would be.
std::filesystem::path ReEncoded(const std::filesystem::path& clip, const std::string& name);

}  // namespace orvanta::testing
