#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta::testing {

// A film's music and effects, 48 kHz mono WAV of `seconds`: bursts of pink noise at uneven
// times over a tune of random notes, the bursts and notes drawn from `seed`. Made once per name.
std::filesystem::path MusicAndEffects(const std::string& name, unsigned seed, double seconds);

// Speech of one release's language over the music and effects, 48 kHz mono WAV as long as
// `bed`: random numbers spoken by `voice` ("slt", "kal", "awb"), drawn from `seed`, at about
// the bed's loudness, so that the two releases share only the bed. Made once per name.
std::filesystem::path DubbedSound(const std::filesystem::path& bed, const std::string& name,
                                  unsigned seed, const std::string& voice);

// One stretch of a release's sound: the dubbed sound from `from` to `to` (its own seconds), or,
// where `foreign`, as long a stretch of sound the film does not hold (another tune and noise).
struct ReleaseStretch {
    double from = 0;
    double to = 0;
    bool foreign = false;
};

// A release made of `stretches` of `sound` one after another, played `speed` times as fast (25 / 24
// for a PAL transfer of a film) with every moment's pitch moved along, as the file `name` says:
// a video with a test pattern at 25 frames a second and AAC sound (.mp4, .mkv) or a sound alone
// (.wav, .flac, .m4a). Made once per name.
std::filesystem::path ReleaseOf(const std::filesystem::path& sound, const std::string& name,
                                const std::vector<ReleaseStretch>& stretches, double speed);

}  // namespace orvanta::testing
