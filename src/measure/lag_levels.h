#pragma once

#include <cstddef>
#include <vector>

#include "measure/lag_line.h"

namespace orvanta {

// Consecutive windows that the lag holds at one level.
struct LevelRun {
    std::size_t first = 0;  // the first window of the run
    std::size_t end = 0;    // one past its last window
    double level = 0;       // seconds of lag
};

// The windows cut into runs at one level each, at the least cost: a window costs how far its
// nearest candidate misses the run's level, squared in tolerances and at most 1 (a window that
// misses: an outlier, or a window on another level); an empty window costs nothing at any level;
// each jump from one level to another costs `jumpWindows`, so that a jump is taken only where at
// least that many windows miss the earlier level and lie on the later one. A lag that drifts comes
// out as a staircase of levels a little under two tolerances apart, as long as each step holds
// more than `jumpWindows` windows. Nothing when fewer than two windows share any level.
std::vector<LevelRun> LagLevels(const std::vector<WindowCandidates>& windows, double tolerance,
                                double jumpWindows);

}  // namespace orvanta
