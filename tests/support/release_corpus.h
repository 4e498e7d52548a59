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

// The film the add-sound tests add releases to, 120 s: its music and effects, its French dub over
// them, and its English release as a video with other tracks besides (MP4: the picture, the
// English as stream 1, a commentary of a tone as 2, subtitles as 3).
inline constexpr double kFilmSeconds = 120;
std::filesystem::path FilmBed();
std::filesystem::path FrenchDub();
std::filesystem::path EnglishVideoWithTracks();

// One stream of a file, mono at `rate` from time 0 as the encoder places it.
std::vector<float> StreamSound(const std::filesystem::path& file, int stream, int rate);

// A stream's tag as ffprobe reads it ("language", "handler_name").
std::string StreamTag(const std::filesystem::path& file, int stream, const std::string& tag);

}  // namespace orvanta::testing
