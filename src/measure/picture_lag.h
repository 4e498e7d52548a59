#pragma once

#include <optional>

#include "measure/lag_line.h"
#include "measure/suggestion.h"

namespace orvanta {

// How late the source's sound comes against its picture, told by a copy whose sound is in step:
// the copy's picture read at the times `sound` (the copy's sound against the source's) says match,
// and the lag left against the source's picture, as a line in the source's time.
struct PictureLag {
    std::optional<LagLine> line;  // nothing when no window of the picture found a match
    double windowSeconds = 0;     // of the picture's windows
};

// The picture's lag over the source's seconds [from, to): windows short enough that a short
// stretch still has a few to tell a slope by, lags up to kLongestPictureLag either way, and steep
// lines looked for too, so that a copy out of step with itself can be told as such.
PictureLag PictureLagAlong(const MeasuredTracks& source, const MeasuredTracks& copy,
                           const LagLine& sound, double from, double to);

// How far the source's sound may stand from its picture, either way, in seconds.
inline constexpr double kLongestPictureLag = 10;

}  // namespace orvanta
