#include "measure/lag_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

constexpr double kTolerance = 0.02;

// Consecutive windows: `count` of them from `from` on, or all from there when -1.
struct Stretch {
    std::size_t from = 0;
    int count = 0;
};

// Windows every 2.5 s with one candidate each, at `lag` but at `other` in `elsewhere`; none at
// all in `empty`.
std::vector<WindowCandidates> windowsAt(std::size_t total, double lag, double other,
                                        Stretch elsewhere, Stretch empty = {}) {
    std::vector<WindowCandidates> windows;
    for (std::size_t w = 0; w < total; ++w) {
        const auto inside = [&](const Stretch& s) {
            return w >= s.from && (s.count < 0 || w < s.from + static_cast<std::size_t>(s.count));
        };
        const double time = 2.5 * static_cast<double>(w);
        if (inside(empty)) {
            windows.emplace_back();
        } else {
            windows.push_back({{time, inside(elsewhere) ? other : lag, 0.8}});
        }
    }
    return windows;
}

// A jump is taken only where the windows on the other level save more misses than it costs.
TEST(LagLevels, JumpsWhereEnoughWindowsLieOnAnotherLevel) {
    struct Case {
        const char* what;
        Stretch elsewhere;
        double jumpWindows;
        std::vector<std::pair<std::size_t, std::size_t>> runs;
    };
    const Case cases[] = {
        {"two strays in the middle: less than two jumps", {20, 2}, 2, {{0, 40}}},
        {"five strays in the middle: more than two jumps",
         {20, 5},
         2,
         {{0, 20}, {20, 25}, {25, 40}}},
        {"five strays in the middle, jumps dear", {20, 5}, 3, {{0, 40}}},
        {"three strays at the end: more than one jump", {37, -1}, 2, {{0, 37}, {37, 40}}},
        {"two strays at the end, jumps dear", {38, -1}, 3, {{0, 40}}},
        {"a level from the middle on", {20, -1}, 3, {{0, 20}, {20, 40}}},
    };
    for (const Case& c : cases) {
        const std::vector<WindowCandidates> windows = windowsAt(40, 0.4, 1.5, c.elsewhere);
        const std::vector<LevelRun> runs = LagLevels(windows, kTolerance, c.jumpWindows);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            EXPECT_EQ(runs[r].first, c.runs[r].first) << c.what;
            EXPECT_EQ(runs[r].end, c.runs[r].second) << c.what;
            EXPECT_NEAR(runs[r].level, windows[runs[r].first].front().lag, kTolerance / 4)
                << c.what;
        }
    }
}

// Empty windows cost nothing at any level: they never make a jump, and one between two levels
// lies somewhere among them.
TEST(LagLevels, EmptyWindowsMakeNoJump) {
    const std::vector<LevelRun> kept =
        LagLevels(windowsAt(40, 0.4, 1.5, {}, {15, 10}), kTolerance, 2);
    ASSERT_EQ(kept.size(), 1u);
    const std::vector<LevelRun> jumped =
        LagLevels(windowsAt(40, 0.4, 1.5, {25, -1}, {15, 10}), kTolerance, 2);
    ASSERT_EQ(jumped.size(), 2u);
    EXPECT_GE(jumped[1].first, 15u);
    EXPECT_LE(jumped[1].first, 25u);
}

// A drift is followed as a staircase: every window lies within the tolerance of its run's level.
TEST(LagLevels, FollowsADriftAsAStaircase) {
    std::vector<WindowCandidates> windows;
    for (int w = 0; w < 120; ++w) {
        const double time = 2.5 * w;
        windows.push_back({{time, 0.3 + 0.002 * time, 0.8}});
    }
    const std::vector<LevelRun> runs = LagLevels(windows, kTolerance, 2);
    ASSERT_GT(runs.size(), 1u);
    for (const LevelRun& run : runs) {
        for (std::size_t w = run.first; w < run.end; ++w) {
            EXPECT_LE(std::abs(windows[w].front().lag - run.level), kTolerance) << "window " << w;
        }
    }
}

TEST(LagLevels, NothingWithoutALevelTwoWindowsShare) {
    EXPECT_TRUE(LagLevels({}, kTolerance, 2).empty());
    EXPECT_TRUE(LagLevels({{{0, 0.4, 0.8}}, {{2.5, 1.4, 0.8}}, {}}, kTolerance, 2).empty());
}

}  // namespace
}  // namespace orvanta
