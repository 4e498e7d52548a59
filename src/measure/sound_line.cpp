#include "measure/sound_line.h"

#include <algorithm>
#include <cmath>

#include "measure/envelopes.h"
#include "measure/window_lags.h"

namespace orvanta {

namespace {

// The coarse search: windows of level changes, each against the whole other sound.
constexpr double kCoarseWindowSeconds = 5;  // long enough to be unique, short enough for drift
// At most this many windows, spread evenly over the source: a line needs a few dozen, and each
// costs a transform as long as the other sound, so an hour's search stays within seconds.
constexpr int kMostCoarseWindows = 120;
// A video that repeats itself matches every repeat equally well: enough candidates that the true
// one is among them.
constexpr int kCoarseCandidates = 8;
constexpr double kCoarseTolerance = 0.03;  // seconds: three level samples
constexpr double kFlatLevel = 0.1;         // dB squared a sample: a level that hardly moves
// A line stands on two windows at least.
constexpr int kFewestCoarseWindows = 2;

// The fine search: windows of the waveforms, a quarter apart, either side of the coarse line and
// then either side of the first fine one; the narrower the margin, the fewer the peaks that can
// rival the true one, so windows of a poor copy that were unclear at first vote the second time.
// Short first, so that what the coarse line's slope misses (a few parts in ten thousand) and a
// room's echo do not smear the peak: a poor camera's sound that is unclear in most 4-s windows is
// clear in nearly every 1.5-s one. Longer where the short ones do not agree: a sound of steady
// tones between sparse words or beeps leaves most short windows without anything to match, but
// each long one holds a change.
constexpr double kFineWindowLadder[] = {1.5, 4};
constexpr int kMostFineWindows = 120;  // spread evenly: enough for a line, cheap for an hour
constexpr double kFirstMargin = 0.05;  // seconds either side: the coarse line's error and more
constexpr double kSecondMargin = 0.012;
constexpr double kFineTolerance = 0.002;
constexpr double kFineLargestSlope = 0.005;  // what the coarse line's slope may still miss
// Two sounds that are one stand out at one lag; two that are not give a peak like any other.
constexpr double kLeastFineClarity = 0.25;
constexpr double kFinePeakExclusion = 0.002;

// Of the windows that could see a match, at least this share must agree.
constexpr double kLeastAgreeingShare = 0.5;

bool agreesEnough(const std::optional<LagLine>& line) {
    return line && line->agreeing >= 1 && line->agreeingShare() >= kLeastAgreeingShare;
}

// A line found in the other signal read `speed` times as fast, turned back into one in the
// other's own time.
LagLine unsped(const LagLine& line, double speed) {
    LagLine result = line;
    result.start = line.start * speed;
    result.slope = (1 + line.slope) * speed - 1;
    return result;
}

}  // namespace

SoundLineSearch CopySpeedsSearch() {
    // Looked for one by one because a few percent blur a window's match.
    return {{1, 25 / 24.0, 24 / 25.0, 25 / (24000 / 1001.0), (24000 / 1001.0) / 25}, 0.01};
}

std::optional<LagLine> CoarseSoundLine(const SoundLevels& levels, const SoundLineSearch& search) {
    const Channels sourceLevels{levels.source};
    const double sourceSeconds = static_cast<double>(levels.source.size()) / kEnvelopeRate;
    WindowSearch coarse;
    coarse.windowSeconds = kCoarseWindowSeconds;
    coarse.stepSeconds = std::max(kCoarseWindowSeconds / 2, (sourceSeconds - kCoarseWindowSeconds) /
                                                                (kMostCoarseWindows - 1));
    coarse.lowestLag = -sourceSeconds;
    coarse.whiten = true;
    coarse.candidates = kCoarseCandidates;
    coarse.quietest = kFlatLevel;
    std::optional<LagLine> best;
    double bestSupport = 0;
    for (const double speed : search.speeds) {
        LagLine sped;
        sped.slope = speed - 1;
        const Channels spedLevels{
            AlongLine(levels.other, kEnvelopeRate, sped,
                      static_cast<std::size_t>(static_cast<double>(levels.other.size()) / speed))};
        coarse.highestLag = static_cast<double>(spedLevels[0].size()) / kEnvelopeRate;
        const std::optional<LagLine> line =
            ConsensusLine(WindowLagCandidates(sourceLevels, spedLevels, kEnvelopeRate, coarse),
                          {kCoarseTolerance, search.largestResidualSpeed, 0, 0, coarse.highestLag});
        if (line && line->agreeing * line->weight > bestSupport) {
            bestSupport = line->agreeing * line->weight;
            best = unsped(*line, speed);
        }
    }
    return best;
}

namespace {

// The line of `rough` corrected by the waveforms' lags within `margin` of it, over source samples
// [first, first + count).
std::optional<LagLine> fineLine(const std::vector<float>& source, const std::vector<float>& other,
                                int rate, const LagLine& rough, std::size_t first,
                                std::size_t count, double windowSeconds, double margin) {
    const double from = static_cast<double>(first) / rate;
    const double seconds = static_cast<double>(count) / rate;
    // The stretch as a signal of its own, whose time 0 is the source's `from`; the other read
    // along the rough line from there. Both are read a part at a time.
    LagLine shifted = rough;
    shifted.start = from + rough.at(from);
    WindowSearch fine;
    fine.windowSeconds = windowSeconds;
    fine.stepSeconds =
        std::max(windowSeconds / 4, (seconds - windowSeconds) / (kMostFineWindows - 1));
    fine.lowestLag = -margin;
    fine.highestLag = margin;
    fine.candidates = 1;
    fine.exclusion = kFinePeakExclusion;
    fine.whiten = true;
    fine.leastClarity = kLeastFineClarity;
    const std::optional<LagLine> exact = ConsensusLine(
        WindowLagCandidates(count, StretchOf(source, first), count,
                            AlongLineParts(other, rate, shifted), rate, fine, kHeldSeconds),
        {kFineTolerance, kFineLargestSlope, 0});
    if (!agreesEnough(exact)) {
        return std::nullopt;
    }
    // Stretch time τ met the other at τ + exact(τ), which is the other's own time
    // from + τ + exact(τ) + rough(from + τ + exact(τ)).
    LagLine line = *exact;
    line.slope = rough.slope + (1 + rough.slope) * exact->slope;
    line.start = rough.at(from) + (1 + rough.slope) * exact->start - line.slope * from;
    return line;
}

}  // namespace

std::optional<LagLine> ExactSoundLine(const std::vector<float>& source,
                                      const std::vector<float>& other, int rate,
                                      const LagLine& rough, double from, double to) {
    const auto sampleAt = [&](double seconds) {
        return std::min(source.size(),
                        static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate))));
    };
    const std::size_t first = sampleAt(from);
    const std::size_t count = sampleAt(to) - std::min(sampleAt(to), first);
    if (count == 0 || other.empty()) {
        return std::nullopt;
    }
    for (const double window : kFineWindowLadder) {
        const std::optional<LagLine> closer =
            fineLine(source, other, rate, rough, first, count, window, kFirstMargin);
        if (const std::optional<LagLine> exact =
                closer ? fineLine(source, other, rate, *closer, first, count, window, kSecondMargin)
                       : std::nullopt) {
            return exact;
        }
    }
    return std::nullopt;
}

std::optional<LagLine> SoundLine(const std::vector<float>& source, const std::vector<float>& other,
                                 int rate, const SoundLevels& levels,
                                 const SoundLineSearch& search) {
    if (source.empty() || other.empty() || rate <= 0 || search.speeds.empty()) {
        return std::nullopt;
    }
    const std::optional<LagLine> rough = CoarseSoundLine(levels, search);
    // The coarse line is only where the waveforms are looked at: the sounds' levels of a poor copy
    // agree in fewer windows than its waveforms do, and the waveforms' own agreement decides.
    if (!rough || rough->agreeing < kFewestCoarseWindows) {
        return std::nullopt;
    }
    return ExactSoundLine(source, other, rate, *rough, 0,
                          static_cast<double>(source.size()) / rate);
}

}  // namespace orvanta
