#pragma once

#include <vector>

namespace orvanta {

// Envelopes are sampled 100 times a second: sample n covers n / 100 to (n + 1) / 100 s.
inline constexpr int kEnvelopeRate = 100;

// The sound's level in decibels for each 10 ms (below -60 dBFS counts as -60). `samples` is mono,
// -1..1.
std::vector<double> LevelsInDecibels(const std::vector<float>& samples, int sampleRate);

// The sound's onset strength against its own running level: for each 10 ms, how many decibels
// its level stands above its mean level over the half second before (0 where it does not), so
// that a word after a pause or a hit over music counts, whatever the sound's loudness. `samples`
// is mono, -1..1; below -60 dBFS counts as -60.
std::vector<double> SoundOnsetsAboveLevel(const std::vector<float>& samples, int sampleRate);

// The level in decibels of the sound from 300 Hz up for each 10 ms, less its level over the 10 ms
// before (below -60 dBFS counts as -60): rises and falls alike, whatever the sound's loudness and
// bass, so that two recordings of one sound line up by it even when one is quieter, noisier,
// narrower or coded worse.
std::vector<float> SoundLevelChanges(const std::vector<float>& samples, int sampleRate);

// Times (seconds) of the envelope's sharp moments: local maxima of at least `threshold`, at least
// `minimumGap` seconds apart (the stronger one stays).
std::vector<double> SharpMoments(const std::vector<double>& envelope, double threshold,
                                 double minimumGap);

// Where near `roughTime` a sound's onset starts, to the millisecond: the first millisecond whose
// level reaches a hundredth of the power of the loudest one in the 30 ms before to the 50 ms after.
double ExactSoundOnset(const std::vector<float>& samples, int sampleRate, double roughTime);

}  // namespace orvanta
