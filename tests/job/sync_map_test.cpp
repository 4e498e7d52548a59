// The sync map: how late the sound comes at a time, and the maps that cannot be used.
#include "job/sync_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

// Non-finite values, which SyncMapFault refuses wherever they appear.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A quarter second late from the start, a step at 600 s, and from 1300 s a drift of 0.01 %
// (0.1 ms a second).
const SyncMap kSteppedThenDrifting = {{{0, 0.25}, {600, 0.55}, {1300, 0.55, 0.01}}};

// Lateness at a time is soundLate plus driftPercent / 100 times the seconds since the piece's
// start. At 1400 s: 0.55 + 0.0001 × 100 = 0.56. At 3300 s: 0.55 + 0.0001 × 2000 = 0.75.
TEST(SoundLateAt, TakesThePieceThatHoldsTheTimeWithItsDrift) {
    const std::pair<double, double> rows[] = {
        {0, 0.25},    {599.999, 0.25},  // the first piece up to the second's start
        {600, 0.55},  {1299.9, 0.55},   // a piece starts at its own time
        {1300, 0.55}, {1400, 0.56},     // 100 s at 0.01 %: 10 ms further behind
        {3300, 0.75},
    };
    for (const auto& [time, late] : rows) {
        EXPECT_NEAR(SoundLateAt(kSteppedThenDrifting, time), late, 1e-12) << time;
    }
}

TEST(SoundLateAt, BeforeTheFirstPieceTakesItsStartWithoutDrift) {
    // Sound early and getting earlier: 0.1 s, and 0.02 % more.
    const SyncMap earlier = {{{0, -0.1, -0.02}}};
    // 500 s into a drift of -0.02 %: -0.1 - 0.0002 × 500 = -0.2.
    EXPECT_NEAR(SoundLateAt(earlier, 500), -0.2, 1e-12);
    // Exactly -0.1: with the drift applied back to -10 s, it would have been -0.098.
    EXPECT_EQ(SoundLateAt(earlier, -10), -0.1);
    EXPECT_EQ(SoundLateAt(kSteppedThenDrifting, -1), 0.25);
}

TEST(SoundLateAt, IsZeroWithoutPieces) {
    // An empty map means no correction at all.
    EXPECT_EQ(SoundLateAt(SyncMap{}, 12), 0);
}

// With no duration, the check against the end is skipped.
struct FaultCase {
    const char* what;
    std::vector<SyncPiece> pieces;
    std::optional<double> duration;
    // The fault begins with these words (naming the piece) and holds the rest.
    std::string opening;
    std::string words;
};

// Pieces are checked one at a time, in order. The limits are lateness within ±120 s and drift
// within ±5 %. A start must come after the previous start and must not round to the same
// millisecond, and it must come before the duration. The last case reports piece 2's lateness, not
// piece 3's order.
TEST(SyncMapFault, NamesTheFirstPieceThatCannotBeUsed) {
    const FaultCase cases[] = {
        {"no pieces", {}, std::nullopt, "The sync map has no pieces.", ""},
        {"late first start", {{5, 0}}, std::nullopt, "Piece 1 starts at 5 s", "not at 0 s"},
        {"out of order",
         {{0, 0.25}, {612.48, 0.55}, {600, 0.5}},
         std::nullopt,
         "Piece 3 starts at 600 s, not after piece 2 at 612.48 s.",
         ""},
        {"overlap",
         {{0, 0}, {10, 0}, {10, 1}},
         std::nullopt,
         "Piece 3",
         "not after piece 2 at 10 s"},
        {"one millisecond",
         {{0, 0}, {10.0001, 0}, {10.0004, 1}},
         std::nullopt,
         "Piece 3 starts at 10.0004 s",
         "same millisecond as piece 2 at 10.0001 s"},
        {"at the end", {{0, 0}, {100, 1}}, 100.0, "Piece 2", "not before the end at 100 s"},
        {"past the end", {{0, 0}, {150, 1}}, 100.0, "Piece 2", "not before the end at 100 s"},
        {"first past the end", {{0, 0}}, 0.0, "Piece 1", "end at 0 s"},
        {"sound too late", {{0, 0}, {10, 120.001}}, std::nullopt, "Piece 2's soundLate", "120 s"},
        {"sound too early", {{0, -130}}, std::nullopt, "Piece 1's soundLate is -130 s", "120 s"},
        {"drift too fast", {{0, 0}, {10, 0, 5.01}}, std::nullopt, "Piece 2's driftPercent", "5 %"},
        {"drift too slow", {{0, 0, -6}}, std::nullopt, "Piece 1's driftPercent is -6 %", "speed"},
        {"from NaN", {{0, 0}, {kNaN, 0}}, std::nullopt, "Piece 2's from", "not a finite number"},
        {"infinite sound", {{0, kInfinity}}, std::nullopt, "Piece 1's soundLate", "not a finite"},
        {"NaN drift", {{0, 0, kNaN}}, std::nullopt, "Piece 1's driftPercent", "not a finite"},
        {"the first of two faults",
         {{0, 0}, {10, 200}, {5, 0}},
         std::nullopt,
         "Piece 2's soundLate",
         ""},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The braces build a SyncMap from the list of pieces.
        const std::optional<std::string> fault = SyncMapFault({c.pieces}, c.duration);
        ASSERT_TRUE(fault.has_value());
        EXPECT_TRUE(fault->starts_with(c.opening)) << *fault;
        EXPECT_NE(fault->find(c.words), std::string::npos) << *fault;
        EXPECT_TRUE(fault->ends_with('.')) << *fault;
    }
}

// The limits are inclusive: 120 s and 5 % are accepted. A start of -0.0 counts as 0, and 99.999 s
// is still before an end at 100 s.
TEST(SyncMapFault, TakesMapsAtTheEdgesOfTheRules) {
    const std::pair<const char*, SyncMap> maps[] = {
        {"one piece", {{{0, 0.4}}}},
        {"a drift", {{{0, 0, 0.1}}}},
        {"the largest lateness and drift", {{{0, 120, 5}, {10, -120, -5}}}},
        {"pieces a millisecond apart", {{{0, 0}, {10, 0}, {10.001, 1}}}},
        {"on different milliseconds", {{{0, 0}, {10.0004, 0}, {10.0006, 1}}}},
        {"a start written -0", {{{-0.0, 0}}}},
        {"the last piece just before the end", {{{0, 0}, {99.999, 1}}}},
    };
    for (const auto& [what, map] : maps) {
        EXPECT_EQ(SyncMapFault(map, 100.0), std::nullopt) << what;
    }
    // Without the duration, a piece may start anywhere after the one before.
    EXPECT_EQ(SyncMapFault({{{0, 0}, {1e6, 1}}}, std::nullopt), std::nullopt);
}

// Jumps are counted as pieces minus one. Times are shown as m:ss.s, or h:mm:ss.s past an hour, so
// 612.48 s is 10:12.5 and 3725.04 s is 1:02:05.0. A single piece 1 ms late is described as in
// step, and an empty map gives no words.
TEST(SyncMapWords, SaysEachPieceUntilTheNextJump) {
    const struct {
        SyncMap map;
        const char* words;
    } cases[] = {
        {{{{0, 0.25}, {612.48, 0.55}, {1310.2, 0.55, 0.01}}},
         "The sound jumps 2 times: 0.25 s late until 10:12.5, then 0.55 s late until 21:50.2, "
         "then 0.55 s late and falls 0.01 % further behind to the end."},
        {{{{0, 0.3}, {3725.04, -0.2}}},
         "The sound jumps 1 time: 0.30 s late until 1:02:05.0, then 0.20 s early to the end."},
        {{{{0, 0.001}}}, "The sound is in step throughout."},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SyncMapWords(c.map), c.words);
    }
}

}  // namespace
}  // namespace orvanta
