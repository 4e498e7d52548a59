#include "measure/lag_levels.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

// The levels lie on a grid half a tolerance apart: every candidate lies within a quarter of a
// tolerance of one, where it costs at most a sixteenth of a miss.
constexpr double kLevelsPerTolerance = 2;
// A level that only one window lies on can never hold a piece. Leaving such levels out keeps them
// few where candidates scatter over hours of lags: each window takes one pass over the levels.
constexpr std::size_t kFewestWindowsOnALevel = 2;
// What a window costs on a level it misses: the unit the cost of a jump is counted in.
constexpr double kMissCost = 1;

// A level of the grid that a window lies near, and what the window costs there.
struct Nearness {
    long level = 0;
    double cost = 0;
};

// Each window's levels near one of its candidates, at the cost of the nearest one: window w's are
// levels[starts[w]] up to levels[starts[w + 1]], sorted by level.
struct WindowNearness {
    std::vector<Nearness> levels;
    std::vector<std::size_t> starts;
};

WindowNearness nearness(const std::vector<WindowCandidates>& windows, double tolerance) {
    const double grid = tolerance / kLevelsPerTolerance;
    WindowNearness near;
    for (const WindowCandidates& window : windows) {
        const std::size_t start = near.levels.size();
        near.starts.push_back(start);
        for (const LagCandidate& candidate : window) {
            const long lowest = std::lround(std::ceil((candidate.lag - tolerance) / grid));
            const long highest = std::lround(std::floor((candidate.lag + tolerance) / grid));
            for (long level = lowest; level <= highest; ++level) {
                const double miss = (static_cast<double>(level) * grid - candidate.lag) / tolerance;
                if (miss * miss < kMissCost) {
                    near.levels.push_back({level, miss * miss});
                }
            }
        }
        // One entry per level, at the nearest candidate's cost.
        const auto begin = near.levels.begin() + static_cast<std::ptrdiff_t>(start);
        std::sort(begin, near.levels.end(), [](const Nearness& a, const Nearness& b) {
            return a.level < b.level || (a.level == b.level && a.cost < b.cost);
        });
        near.levels.erase(
            std::unique(begin, near.levels.end(),
                        [](const Nearness& a, const Nearness& b) { return a.level == b.level; }),
            near.levels.end());
    }
    near.starts.push_back(near.levels.size());
    return near;
}

// The levels that at least kFewestWindowsOnALevel windows lie near, in order.
std::vector<long> sharedLevels(const WindowNearness& near) {
    std::vector<long> all;
    all.reserve(near.levels.size());
    for (const Nearness& entry : near.levels) {
        all.push_back(entry.level);
    }
    std::sort(all.begin(), all.end());
    std::vector<long> shared;
    for (auto from = all.begin(); from != all.end();) {
        const auto to = std::upper_bound(from, all.end(), *from);
        if (static_cast<std::size_t>(to - from) >= kFewestWindowsOnALevel) {
            shared.push_back(*from);
        }
        from = to;
    }
    return shared;
}

}  // namespace

std::vector<LevelRun> LagLevels(const std::vector<WindowCandidates>& windows, double tolerance,
                                double jumpWindows) {
    const WindowNearness near = nearness(windows, tolerance);
    const std::vector<long> levels = sharedLevels(near);
    if (levels.empty()) {
        return {};
    }
    // For each level, the cost of the cheapest cut of the windows so far that ends on it, and the
    // window where its last run began. Of the cheapest cut of all, per window, which level it
    // ends on and where that run began: enough to trace the cut back, in memory linear in the
    // windows and the levels.
    std::vector<double> cost(levels.size(), 0);
    std::vector<std::size_t> runStart(levels.size(), 0);
    std::vector<std::size_t> cheapestLevel(windows.size());
    std::vector<std::size_t> cheapestStart(windows.size());
    double cheapest = 0;
    for (std::size_t w = 0; w < windows.size(); ++w) {
        const double jumped = cheapest + jumpWindows * kMissCost;
        const double miss = windows[w].empty() ? 0 : kMissCost;
        for (std::size_t level = 0; level < levels.size(); ++level) {
            if (jumped < cost[level]) {
                cost[level] = jumped;
                runStart[level] = w;
            }
            cost[level] += miss;
        }
        for (std::size_t e = near.starts[w]; e < near.starts[w + 1]; ++e) {
            const auto found = std::lower_bound(levels.begin(), levels.end(), near.levels[e].level);
            if (found != levels.end() && *found == near.levels[e].level) {
                cost[static_cast<std::size_t>(found - levels.begin())] +=
                    near.levels[e].cost - miss;
            }
        }
        const auto best = std::min_element(cost.begin(), cost.end());
        cheapest = *best;
        cheapestLevel[w] = static_cast<std::size_t>(best - cost.begin());
        cheapestStart[w] = runStart[cheapestLevel[w]];
    }
    const double grid = tolerance / kLevelsPerTolerance;
    std::vector<LevelRun> runs;
    std::size_t end = windows.size();
    std::size_t level = cheapestLevel[end - 1];
    std::size_t first = cheapestStart[end - 1];
    for (;;) {
        runs.push_back({first, end, static_cast<double>(levels[level]) * grid});
        if (first == 0) {
            break;
        }
        end = first;
        level = cheapestLevel[first - 1];
        first = cheapestStart[first - 1];
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

}  // namespace orvanta
