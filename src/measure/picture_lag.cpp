#include "measure/picture_lag.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "measure/envelopes.h"
#include "measure/picture_cells.h"

namespace orvanta {

namespace {

constexpr double kShortestWindow = 4;
constexpr double kLongestWindow = 10;
// A cell's change is taken over this many samples (40 ms), so that two pictures at other frame
// rates still change in the same samples.
constexpr int kChangeSpan = 4;
// A window whose cells hardly change (a still picture) has nothing to match.
constexpr double kStillPicture = 1e-4;
// Steeper than any drift, so that a copy whose picture runs away from its sound is still found.
constexpr double kSteepestPictureLine = 0.5;
// The least tolerance of a window's miss, in seconds, where frames are shorter: two level samples.
constexpr double kLeastTolerance = 0.02;

// The cells' changes over one stretch of the source's time, in the source and in the copy read
// along the sound's line; each cell's changes on the scale of its usual change over the piece.
class PieceChanges {
public:
    PieceChanges(const MeasuredTracks& source, const MeasuredTracks& copy, std::size_t first,
                 std::size_t last, const LagLine& shifted)
        : source_(source.pictureCells),
          copy_(copy.pictureCells),
          first_(first),
          length_(last - first),
          shifted_(shifted) {
        for (std::size_t cell = 0; cell < source_.cells(); ++cell) {
            sourceScales_.push_back(UsualChange(sourceChanges(cell, 0, length_)));
            copyScales_.push_back(UsualChange(copyChanges(cell, 0, length_)));
        }
    }

    // Every cell's changes over samples [from, to) of the piece, on its scale.
    Channels source(std::size_t from, std::size_t to) const {
        return scaled(from, to, sourceScales_,
                      [this](std::size_t cell, std::size_t a, std::size_t b) {
                          return sourceChanges(cell, a, b);
                      });
    }
    Channels copy(std::size_t from, std::size_t to) const {
        return scaled(from, to, copyScales_,
                      [this](std::size_t cell, std::size_t a, std::size_t b) {
                          return copyChanges(cell, a, b);
                      });
    }

private:
    // A cell's changes over [from, to), unscaled, read from its level `kChangeSpan` before.
    template <typename Levels>
    static std::vector<float> changes(std::size_t from, std::size_t to, Levels levels) {
        const std::size_t before = std::min<std::size_t>(from, kChangeSpan);
        std::vector<float> change = LevelChange(levels(from - before, to), kChangeSpan);
        change.erase(change.begin(), change.begin() + static_cast<long>(before));
        return change;
    }
    std::vector<float> sourceChanges(std::size_t cell, std::size_t from, std::size_t to) const {
        return changes(from, to, [&](std::size_t a, std::size_t b) {
            return source_.onGrid(cell, first_ + a, first_ + b);
        });
    }
    std::vector<float> copyChanges(std::size_t cell, std::size_t from, std::size_t to) const {
        return changes(from, to, [&](std::size_t a, std::size_t b) {
            // Only the copy's slots that samples [a, b) read along the line.
            const auto slot = [&](std::size_t t) {
                const double time = static_cast<double>(t) / kEnvelopeRate;
                return std::floor((time + shifted_.at(time)) * kEnvelopeRate);
            };
            const double length = static_cast<double>(copy_.length());
            const auto clamped = [&](double at) {
                return static_cast<std::size_t>(std::clamp(at, 0.0, length));
            };
            const std::size_t low = clamped(std::min(slot(a), slot(b)) - 1);
            const std::size_t high = clamped(std::max(slot(a), slot(b)) + 2);
            return AlongLine(copy_.onGrid(cell, low, high), low, copy_.length(), kEnvelopeRate,
                             shifted_, a, b - a);
        });
    }
    template <typename Read>
    static Channels scaled(std::size_t from, std::size_t to, const std::vector<double>& scales,
                           Read read) {
        Channels channels;
        for (std::size_t cell = 0; cell < scales.size(); ++cell) {
            std::vector<float>& change = channels.emplace_back(read(cell, from, to));
            for (float& value : change) {
                value = static_cast<float>(value / scales[cell]);
            }
        }
        return channels;
    }

    const PictureCells& source_;
    const PictureCells& copy_;
    std::size_t first_;
    std::size_t length_;
    LagLine shifted_;
    std::vector<double> sourceScales_;
    std::vector<double> copyScales_;
};

}  // namespace

PictureLag PictureLagAlong(const MeasuredTracks& source, const MeasuredTracks& copy,
                           const LagLine& sound, double from, double to) {
    PictureLag result;
    if (source.pictureCells.cells() == 0 ||
        copy.pictureCells.cells() != source.pictureCells.cells()) {
        return result;
    }
    const std::size_t length = source.pictureCells.length();
    const std::size_t first =
        std::min(length, static_cast<std::size_t>(std::max(0.0, from * kEnvelopeRate)));
    const std::size_t last =
        std::clamp(static_cast<std::size_t>(std::max(0.0, to * kEnvelopeRate)), first, length);
    if (last == first) {
        return result;
    }
    const double start = static_cast<double>(first) / kEnvelopeRate;
    // The stretch as signals of their own, whose time 0 is the source's `start`.
    LagLine shifted = sound;
    shifted.start = start + sound.at(start);
    const PieceChanges changes(source, copy, first, last, shifted);
    // Where the copy's picture lies in the stretch's time, read along the sound's line.
    const double copySeconds = static_cast<double>(copy.pictureCells.length()) / kEnvelopeRate;
    const double copyFrom = -shifted.start / (1 + shifted.slope);
    const double copyTo = (copySeconds - shifted.start) / (1 + shifted.slope);
    const double span = static_cast<double>(last - first) / kEnvelopeRate;
    WindowSearch search;
    search.windowSeconds = std::clamp(span / 3, kShortestWindow, kLongestWindow);
    search.stepSeconds = search.windowSeconds / 2;
    search.lowestLag = -kLongestPictureLag;
    search.highestLag = kLongestPictureLag;
    search.quietest = kStillPicture;
    result.windowSeconds = search.windowSeconds;
    // A stretch at a time, each stretch's changes held only while its windows are looked for.
    const std::size_t stretch = last - first;
    const std::vector<WindowCandidates> windows = WindowLagCandidates(
        stretch, [&](std::size_t a, std::size_t b) { return changes.source(a, b); }, stretch,
        [&](std::size_t a, std::size_t b) { return changes.copy(a, b); }, kEnvelopeRate, search,
        kHeldSeconds);
    result.line = ConsensusLine(windows, {std::max(source.frameSeconds / 2, kLeastTolerance),
                                          kSteepestPictureLine, 0, copyFrom, copyTo});
    if (result.line) {
        // Back from the stretch's time to the source's.
        result.line->start -= result.line->slope * start;
    }
    return result;
}

}  // namespace orvanta
