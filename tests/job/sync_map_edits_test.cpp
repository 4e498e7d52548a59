// A sync map set by ear: jumps made where the sound slips, one piece moved at a time.
#include "job/sync_map_edits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

// 0.3 s late until 40.449 s, then 0.2 s early and falling 0.01 % further behind (0.1 ms a second).
const SyncMap kJumpThenDrift = {{{0, 0.3}, {40.449, -0.2, 0.01}}};

void expectPieces(const SyncMap& map, const std::vector<SyncPiece>& pieces) {
    ASSERT_EQ(map.pieces.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(map.pieces[i].from, pieces[i].from, 1e-12);
        EXPECT_NEAR(map.pieces[i].soundLate, pieces[i].soundLate, 1e-12);
        EXPECT_EQ(map.pieces[i].driftPercent, pieces[i].driftPercent);
    }
}

TEST(MapSplitAt, StartsAPieceThereThatChangesNothingHeardUntilMoved) {
    const struct {
        const char* what;
        double time;
        std::vector<SyncPiece> pieces;
    } cases[] = {
        // Floored, not rounded: the new piece holds the time it was made at.
        {"in the first piece", 10.0007, {{0, 0.3}, {10, 0.3}, kJumpThenDrift.pieces[1]}},
        // 100 s into the drift, 10 ms further behind; the new piece drifts on.
        {"in a drifting piece", 140.449, {{0, 0.3}, {40.449, -0.2, 0.01}, {140.449, -0.19, 0.01}}},
        {"at the start", 0, kJumpThenDrift.pieces},
        {"before the start", -1, kJumpThenDrift.pieces},
        {"at a jump", 40.449, kJumpThenDrift.pieces},
        {"within a jump's millisecond", 40.4498, kJumpThenDrift.pieces},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SyncMap split = MapSplitAt(kJumpThenDrift, c.time);
        expectPieces(split, c.pieces);
        for (const double time : {0.0, 10.0, 10.0005, 40.0, 40.449, 100.0, 140.449, 500.0}) {
            EXPECT_NEAR(SoundLateAt(split, time), SoundLateAt(kJumpThenDrift, time), 1e-12) << time;
        }
    }
    // A piece that starts within the millisecond before the time, after its floor.
    expectPieces(MapSplitAt({{{0, 0}, {5.0004, 1}}}, 5.0008), {{0, 0}, {5.0004, 1}});
    EXPECT_TRUE(MapSplitAt(SyncMap{}, 5).pieces.empty());
}

TEST(MapNudgedAt, MovesOnlyThePieceThatHoldsTheTime) {
    const SyncMap three = {{{0, 0.3}, {40.449, -0.2, 0.01}, {80, 0.6}}};
    const struct {
        const char* what;
        double time;
        double step;
        std::vector<SyncPiece> pieces;
    } cases[] = {
        // Later against the picture: the file's lateness made up by less.
        {"a middle piece later", 50, 0.1, {{0, 0.3}, {40.449, -0.3, 0.01}, {80, 0.6}}},
        {"the first piece earlier", 20, -0.01, {{0, 0.31}, {40.449, -0.2, 0.01}, {80, 0.6}}},
        {"before the start: the first", -5, 0.1, {{0, 0.2}, {40.449, -0.2, 0.01}, {80, 0.6}}},
        {"at a jump: the piece it starts", 80, 0.01, {{0, 0.3}, {40.449, -0.2, 0.01}, {80, 0.59}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectPieces(MapNudgedAt(three, c.time, c.step), c.pieces);
    }
    // Whole milliseconds, and no further than the delay's range.
    expectPieces(MapNudgedAt({{{0, 0.3004}}}, 1, 0.01), {{0, 0.29}});
    expectPieces(MapNudgedAt({{{0, 0}, {9, 119.95}}}, 10, -0.1), {{0, 0}, {9, 120}});
    expectPieces(MapNudgedAt({{{0, -119.95}}}, 0, 0.1), {{0, -120}});
}

TEST(MapWithoutJumpNearest, GivesThatJumpsPieceToTheOneBefore) {
    const SyncMap three = {{{0, 0.3}, {40, -0.2}, {80, 0.6}}};
    const struct {
        double time;
        std::vector<SyncPiece> pieces;
    } cases[] = {
        {50, {{0, 0.3}, {80, 0.6}}},
        {70, {{0, 0.3}, {40, -0.2}}},
        {0, {{0, 0.3}, {80, 0.6}}},  // the first piece's start is no jump
        {500, {{0, 0.3}, {40, -0.2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        expectPieces(MapWithoutJumpNearest(three, c.time), c.pieces);
    }
    expectPieces(MapWithoutJumpNearest({{{0, 0.3}}}, 5), {{0, 0.3}});
    EXPECT_TRUE(MapWithoutJumpNearest(SyncMap{}, 5).pieces.empty());
}

TEST(MapAsShift, IsTheDelayOfASinglePieceWithoutDrift) {
    const struct {
        const char* what;
        SyncMap map;
        std::optional<double> shift;
    } cases[] = {
        {"late in the file: played earlier", {{{0, 0.4}}}, -0.4},
        {"early in the file: played later", {{{0, -0.25}}}, 0.25},
        {"a drift", {{{0, 0.4, 0.01}}}, std::nullopt},
        {"a jump", {{{0, 0.4}, {10, 0.4}}}, std::nullopt},
        {"no pieces", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapAsShift(c.map), c.shift) << c.what;
    }
}

TEST(MapShiftWords, SaysWhereTheSoundStandsAndTheBoundsOfItsPiece) {
    const struct {
        SyncMap map;
        double time;
        std::string words;
    } cases[] = {
        {kJumpThenDrift, 12, "Sound 0.30 s earlier than in the file until 0:40.4"},
        {kJumpThenDrift, 40.449, "Sound 0.20 s later than in the file from 0:40.4"},
        // The drift goes on: 0.1 ms a second, 0.19 s after 100 s.
        {kJumpThenDrift, 140.449, "Sound 0.19 s later than in the file from 0:40.4"},
        {{{{0, 0}, {3725.3, 0}}}, 4000, "Sound as in the file from 1:02:05.3"},
        {{{{0, -0.4}}}, 12, "Sound 0.40 s later than in the file"},
        {{}, 12, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapShiftWords(c.map, c.time), c.words) << c.time;
    }
}

}  // namespace
}  // namespace orvanta
