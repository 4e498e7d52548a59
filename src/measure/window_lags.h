#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "measure/lag_line.h"

namespace orvanta {

// Signals sampled alike, with one or more channels: a sound's level, or the cells of a picture.
using Channels = std::vector<std::vector<float>>;

// How the source is cut into windows and where each is looked for in the other signal.
struct WindowSearch {
    double windowSeconds = 10;  // a shorter source is one window
    double stepSeconds = 5;
    // The lags searched, in seconds the other signal runs behind the source (ahead when negative).
    // `around`, when given, moves the range along a line, so that a drift stays inside it.
    double lowestLag = -10;
    double highestLag = 10;
    const LagLine* around = nullptr;
    int candidates = 3;       // the highest peaks kept per window
    double exclusion = 0.15;  // seconds between two peaks kept
    // Each frequency weighted to unit size (GCC-PHAT): a sharp peak whatever the spectra.
    bool whiten = false;
    // A window whose highest peak does not stand this far above its next (1 - next / highest)
    // found nothing clear and drops out; 0 keeps every window.
    double leastClarity = 0;
    // A window whose mean square per channel and sample is below this has nothing to match.
    double quietest = 1e-6;
};

// For each window of `source`, the lags at which `other` matches it best, each weighted by the
// correlation coefficient there; only lags at which the whole window lies inside `other`.
// Computed with FFTW, every channel's cross-spectrum summed before one inverse transform.
std::vector<WindowCandidates> WindowLagCandidates(const Channels& source, const Channels& other,
                                                  int rate, const WindowSearch& search);

// How much of a long stretch is read at a time, in seconds of windows: the picture's 144 cells at
// 100 samples a second hold about 6 MB over it, a sound at 8 kHz 2 MB.
inline constexpr double kHeldSeconds = 60;

// Samples [from, to) of every channel of a signal.
using ReadPart = std::function<Channels(std::size_t from, std::size_t to)>;

// The same over signals `sourceLength` and `otherLength` samples long, read a part at a time: each
// part of the source holds about `heldSeconds` of windows, and the part of `other` what they are
// looked for in. What is held does not grow with the signals.
std::vector<WindowCandidates> WindowLagCandidates(std::size_t sourceLength,
                                                  const ReadPart& readSource,
                                                  std::size_t otherLength,
                                                  const ReadPart& readOther, int rate,
                                                  const WindowSearch& search, double heldSeconds);

// One channel's samples from `first` on, read as a stretch whose sample 0 is `first`.
ReadPart StretchOf(const std::vector<float>& signal, std::size_t first);
// One channel read along `line` as AlongLine reads it, a part at a time.
ReadPart AlongLineParts(const std::vector<float>& signal, int rate, const LagLine& line);

// `signal` read along a lag line: sample t of the result is `signal` at t + line(t) seconds,
// between samples by straight interpolation, 0 outside it. `length` samples.
std::vector<float> AlongLine(const std::vector<float>& signal, int rate, const LagLine& line,
                             std::size_t length);

// Where samples [from, from + length) of a signal `signalLength` long read along `line` fall in
// it, as AlongLine reads them: worked out once, it serves every channel sampled alike.
struct LineReading {
    std::vector<std::ptrdiff_t> below;  // the sample below, -1 where the two lie outside
    std::vector<double> fraction;       // how far on towards the next
    std::size_t first = 0;              // the signal's samples read: [first, last)
    std::size_t last = 0;
};
LineReading ReadingAlongLine(std::size_t signalLength, int rate, const LagLine& line,
                             std::size_t from, std::size_t length);
// One channel read by `reading`, from samples [heldStart, heldStart + held.size()) of it, which
// hold every sample the reading reads.
std::vector<float> ReadAlong(const std::vector<float>& held, std::size_t heldStart,
                             const LineReading& reading);

}  // namespace orvanta
