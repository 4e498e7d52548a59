#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta::testing {

// Events as plain as a clap, each seen and heard at one moment.
enum class ClapEvent {
    BoxWithClick,    // a box appears (for 0.25 to 1 s, in one of three places) with a click
    CutWithThump,    // the picture cuts to another scene with a low thump
    BounceWithKnock  // a falling ball bounces off the floor with a knock
};

// ffmpeg arguments for `seconds` of a clip in step, 160 x 120 at `rate` frames a second as ffmpeg
// takes it ("25", "30000/1001"), coded as PictureCodecArguments() says with AAC sound: a picture
// with moving content and noise, a soft tune over a drone and hiss, and an event of `kind` at each
// of `moments`, its loudness and look varied by `seed`. Without `eventSounds` the events are only
// seen: the sound is the tune alone.
std::string ClapClipArguments(ClapEvent kind, double seconds, const std::vector<double>& moments,
                              const std::string& rate, unsigned seed, bool eventSounds = true);

// One clip of the clap corpus: a master in step, made from `seed`, with its sound moved.
struct ClapCase {
    ClapEvent kind;
    std::string rate;  // as ffmpeg takes it
    double frameRate;
    std::string extension;  // "mp4" or "mkv"
    double soundLate;       // seconds the sound comes after its picture (before it when negative)
    unsigned seed;
};

// The corpus: each kind of event at 23.976, 25 and 29.97 frames a second, each master twice, in
// MP4 and Matroska, its sound moved by offsets spread over -3.3 to +3.4 s (fractions of a frame
// among them): 18 clips.
std::vector<ClapCase> ClapCorpus();

// The case's clip, `seconds` long, made once per case in the clip folder.
std::filesystem::path MakeClapCase(const ClapCase& clapCase, double seconds);

// The case's master in step, `seconds` long; without `eventSounds` its events are only seen.
std::filesystem::path ClapMaster(const ClapCase& clapCase, double seconds, bool eventSounds = true);

}  // namespace orvanta::testing
