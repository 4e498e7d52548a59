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
    // Each cell's change only, made in place of its level: the levels of every cell over the
    // whole stretch would be held twice over.
    Channels sourceChanges;
    Channels copyChanges;
    for (std::size_t cell = 0; cell < source.pictureCells.cells(); ++cell) {
        sourceChanges.push_back(
            CellChange(source.pictureCells.onGrid(cell, first, last), kChangeSpan));
        copyChanges.push_back(
            CellChange(AlongLine(copy.pictureCells.onGrid(cell, 0, copy.pictureCells.length()),
                                 kEnvelopeRate, shifted, last - first),
                       kChangeSpan));
    }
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
    result.line =
        ConsensusLine(WindowLagCandidates(sourceChanges, copyChanges, kEnvelopeRate, search),
                      {std::max(source.frameSeconds / 2, kLeastTolerance), kSteepestPictureLine, 0,
                       copyFrom, copyTo});
    if (result.line) {
        // Back from the stretch's time to the source's.
        result.line->start -= result.line->slope * start;
    }
    return result;
}

}  // namespace orvanta
