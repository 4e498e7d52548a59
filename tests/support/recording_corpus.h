#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orvanta::testing {

// The rate every sound of the corpus is made at.
inline constexpr int kCorpusRate = 48000;

// A clean sound, 48 kHz mono WAV: random numbers spoken over a tune of random notes, silent from
// 40 % to 48 % of its length. Made once per name.
std::filesystem::path CleanSound(const std::string& name, unsigned seed, double seconds);

// Two whole sample rates p and q with p * q / 48000² as near `speed` as can be (a part in 10^8
// or better): declaring 48 kHz sound as p Hz, resampling it to 48 kHz, then declaring that as q
// Hz plays it `speed` times as fast; how the corpus makes a camera's clock, apart from how the
// program takes a drift out.
std::pair<int, int> ClockRatePair(double speed);

// How a camera heard the clean sound: its time t is the clean sound's start + speed * t.
struct CameraTake {
    double start = 0;              // seconds into the clean sound at the camera's start
    int clockRate = kCorpusRate;   // the camera's clock: speed = clockRate * secondRate / 48000²
    double seconds = 30;           // the camera's length
    int secondRate = kCorpusRate;  // a second rate change, for drifts finer than 21 ppm
    double speed() const {
        return static_cast<double>(clockRate) * secondRate / (double{kCorpusRate} * kCorpusRate);
    }
};

// The camera's sound of `take`: band-limited to 300..3000 Hz, with room echo and noise, AAC at
// 32 kb/s mono. With `picture`, a video (H.264 test pattern, 25 frames a second, MP4 or MKV by
// the name); else an M4A. The start is rounded to a sample of the sped-up sound; `take` is
// changed to the start made.
std::filesystem::path CameraClip(const std::filesystem::path& clean, const std::string& name,
                                 CameraTake& take, bool picture);

// The sounds of `pieces` (any files the encoder reads) one after another, 48 kHz mono WAV.
std::filesystem::path SoundOfPieces(const std::string& name,
                                    const std::vector<std::filesystem::path>& pieces);

// A clean sound without speech, 50 s, 48 kHz mono WAV: bursts of pink noise at uneven times over
// a tune; made from the encoder's own sources, which every build of it has. Made once per name.
std::filesystem::path NoiseBurstsOverATune(const std::string& name);

// Real sound that Debian packages ship, one piece after another, 48 kHz mono WAV, about six
// minutes: the cartoons' music and effects, then the voice lines in six languages.
std::filesystem::path RealCleanSound(const std::string& name);

// A recording of the clean sound from `start` for `seconds`, in the format the name's extension
// says (wav, flac, mp3, m4a), after `filters` when given (",aresample=44100", say). `start` is
// rounded to a sample and returned so.
std::filesystem::path RecordingOf(const std::filesystem::path& clean, const std::string& name,
                                  double& start, double seconds, const std::string& filters = {});

// A file's first sound stream, mono at `rate`, from time 0 as the encoder places it.
std::vector<float> DecodedSound(const std::filesystem::path& file, int rate);

}  // namespace orvanta::testing
