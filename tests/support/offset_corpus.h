#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta::testing {

// Times of sharp moments for a clip: random and never periodic (gaps of 0.6 to 2.5 s, from
// `seed`), each on the picture's frame grid at `frameRate` frames a second, from 0.7 s to 1 s
// before the end.
std::vector<double> RandomMomentTimes(unsigned seed, double seconds, double frameRate);

// ffmpeg arguments for a clip in step: a white flash of two frames on a dark picture and a click
// of white noise (50 ms) at each of `moments`; without flashes the picture stays dark, without
// clicks the sound is silent. `rate` as ffmpeg takes it ("25", "30000/1001"), 160 x 120,
// the picture encoded as PictureCodecArguments() says, AAC sound.
std::string InStepClipArguments(double seconds, const std::vector<double>& moments,
                                const std::string& rate, bool flashes = true, bool clicks = true);

// A copy of `master` whose sound comes `soundLate` seconds after its picture (before it when
// negative) and falls further behind by `driftPercent` of the time gone by; the picture is
// copied. Made once per name in the clip folder.
std::filesystem::path OutOfStepCopy(const std::filesystem::path& master, const std::string& name,
                                    double soundLate, double driftPercent = 0);

// `master` made smaller and worse, still in step: 80 x 60 with noise on the picture, and its
// sound band-limited to 300..3000 Hz, noisy and at 32 kb/s.
std::filesystem::path DegradedCopy(const std::filesystem::path& master, const std::string& name);

// The picture of `pictureFrom` with the sound of `soundFrom`.
std::filesystem::path MixedClip(const std::filesystem::path& pictureFrom,
                                const std::filesystem::path& soundFrom, const std::string& name);

}  // namespace orvanta::testing
