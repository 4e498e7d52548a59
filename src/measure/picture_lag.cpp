#include "measure/picture_lag.h"

#include <algorithm>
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

// The cells' changes over a piece of the source's time, in the source and in the copy read along
// the sound's line, a part at a time; each cell's changes on the scale of its usual change over the
// whole piece.
class PieceChanges {
public:
    PieceChanges(const MeasuredTracks& source, const MeasuredTracks& copy, std::size_t first,
                 std::size_t last, const LagLine& shifted)
        : source_(source.pictureCells),
          copy_(copy.pictureCells),
          first_(first),
          length_(last - first),
          shifted_(shifted) {
        // The scales, from the changes over the whole piece summed a part at a time.
        std::vector<double> sourceSquares(source_.cells(), 0.0);
        std::vector<double> copySquares(source_.cells(), 0.0);
        const std::size_t part = static_cast<std::size_t>(kHeldSeconds * kEnvelopeRate);
        for (std::size_t from = 0; from < length_; from += part) {
            const std::size_t to = std::min(length_, from + part);
            eachSourceChange(from, to, [&](std::size_t cell, std::vector<float> change) {
                sourceSquares[cell] = AddSquares(change, sourceSquares[cell]);
            });
            eachCopyChange(from, to, [&](std::size_t cell, std::vector<float> change) {
                copySquares[cell] = AddSquares(change, copySquares[cell]);
            });
        }
        for (std::size_t cell = 0; cell < source_.cells(); ++cell) {
            sourceScales_.push_back(UsualChange(sourceSquares[cell], length_));
            copyScales_.push_back(UsualChange(copySquares[cell], length_));
        }
    }

    // Every cell's changes over samples [from, to) of the piece, on its scale.
    Channels source(std::size_t from, std::size_t to) const {
        Channels channels(source_.cells());
        eachSourceChange(from, to, [&](std::size_t cell, std::vector<float> change) {
            channels[cell] = scaled(std::move(change), sourceScales_[cell]);
        });
        return channels;
    }
    Channels copy(std::size_t from, std::size_t to) const {
        Channels channels(source_.cells());
        eachCopyChange(from, to, [&](std::size_t cell, std::vector<float> change) {
            channels[cell] = scaled(std::move(change), copyScales_[cell]);
        });
        return channels;
    }

private:
    // Each cell's changes over [from, to), unscaled, handed to `visit` with the cell; made from
    // its level `kChangeSpan` before `from`.
    template <typename Visit>
    void eachSourceChange(std::size_t from, std::size_t to, Visit visit) const {
        const std::size_t before = std::min<std::size_t>(from, kChangeSpan);
        for (std::size_t cell = 0; cell < source_.cells(); ++cell) {
            visit(cell,
                  changesFrom(source_.onGrid(cell, first_ + from - before, first_ + to), before));
        }
    }
    template <typename Visit>
    void eachCopyChange(std::size_t from, std::size_t to, Visit visit) const {
        const std::size_t before = std::min<std::size_t>(from, kChangeSpan);
        // Where the samples fall in the copy is the same for every cell.
        const LineReading reading = ReadingAlongLine(copy_.length(), kEnvelopeRate, shifted_,
                                                     from - before, to - from + before);
        for (std::size_t cell = 0; cell < copy_.cells(); ++cell) {
            visit(cell, changesFrom(ReadAlong(copy_.onGrid(cell, reading.first, reading.last),
                                              reading.first, reading),
                                    before));
        }
    }
    // The changes of `levels`, less the first `before`, which were read only to change from.
    static std::vector<float> changesFrom(std::vector<float> levels, std::size_t before) {
        std::vector<float> change = LevelChange(std::move(levels), kChangeSpan);
        change.erase(change.begin(), change.begin() + static_cast<long>(before));
        return change;
    }
    static std::vector<float> scaled(std::vector<float> change, double scale) {
        for (float& value : change) {
            value = static_cast<float>(value / scale);
        }
        return change;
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
