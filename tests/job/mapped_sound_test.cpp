// How the corrected sound plays a sync map: where each piece reads, what it cuts and the silence
// it waits, in samples at 48 kHz.
#include "job/mapped_sound.h"

#include <gtest/gtest.h>

#include "job/mapped_test.h"

namespace orvanta {
namespace {

constexpr long long kSecond = kPlacedSoundRate;

TEST(PlayMapPieces, EachPieceReadsAlongItsLine) {
    const struct {
        const char* name;
        SyncMap map;
        std::vector<double> joins;
        std::vector<PlayedPiece> played;
    } cases[] = {
        {"late: read from later", {{{0, 0.5}}}, {}, {{0, kSecond / 2, -1, -1, 1, false, false}}},
        {"early: silence first", {{{0, -0.25}}}, {}, {{kSecond / 4, 0, -1, -1, 1, false, false}}},
        // A stretch gained at 10 s: the sound from 10.3 to 10.8 is cut.
        {"a stretch gained",
         {{{0, 0.3}, {10, 0.8}}},
         {},
         {{0, 3 * kSecond / 10, 10 * kSecond, 10 * kSecond, 1, false, true},
          {0, 108 * kSecond / 10, -1, -1, 1, true, false}}},
        // A stretch lost at 10 s, joined at 10.2: the second piece reads on from 10.5 after 0.4 s
        // of silence, and is on its line (10.6 + 0.1) from 10.6 on.
        {"a stretch lost",
         {{{0, 0.3}, {10, -0.1}}},
         {10.2},
         {{0, 3 * kSecond / 10, 102 * kSecond / 10, 102 * kSecond / 10, 1, false, true},
          {4 * kSecond / 10, 105 * kSecond / 10, -1, -1, 1, true, false}}},
        // The second piece's silence would outlast it: it is silent, and the third waits for
        // it too.
        {"a piece all silence",
         {{{0, 2}, {10, 0}, {11, 1.5}}},
         {},
         {{0, 2 * kSecond, 10 * kSecond, 10 * kSecond, 1, false, true},
          {kSecond, 125 * kSecond / 10, -1, -1, 1, true, false}}},
    };
    for (const auto& c : cases) {
        const std::vector<PlayedPiece> played = PlayMapPieces(c.map, c.joins);
        ASSERT_EQ(played.size(), c.played.size()) << c.name;
        for (std::size_t i = 0; i < played.size(); ++i) {
            const PlayedPiece& expected = c.played[i];
            EXPECT_EQ(played[i].silence, expected.silence) << c.name << ", piece " << i;
            EXPECT_EQ(played[i].readFrom, expected.readFrom) << c.name << ", piece " << i;
            EXPECT_EQ(played[i].readCount, expected.readCount) << c.name << ", piece " << i;
            EXPECT_EQ(played[i].heardCount, expected.heardCount) << c.name << ", piece " << i;
            EXPECT_EQ(played[i].fadeIn, expected.fadeIn) << c.name << ", piece " << i;
            EXPECT_EQ(played[i].fadeOut, expected.fadeOut) << c.name << ", piece " << i;
        }
    }
}

// A drifting piece reads faster than it is heard, and the next piece starts where the drift has
// taken the line: 0.1 % over 100 s is 0.1 s.
TEST(PlayMapPieces, ADriftReadsFasterAndMovesTheNextJump) {
    const std::vector<PlayedPiece> played = PlayMapPieces({{{0, 0.2, 0.1}, {100, 0.3}}});
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NEAR(played[0].speed, 1.001, 1e-9);
    EXPECT_EQ(played[0].heardCount, 100 * kSecond);
    EXPECT_EQ(played[0].readCount, 100100 * kSecond / 1000);
    // The piece before stopped at 100 + 0.2 + 0.1: the second reads on from there after no
    // silence, its own line being at 100.3 too.
    EXPECT_EQ(played[1].readFrom, 1003 * kSecond / 10);
    EXPECT_EQ(played[1].silence, 0);
}

// What a one-minute test of a map writes: the pieces whose turn falls in it, in its own time,
// against the sound read from as early as it reaches back.
TEST(MappedTestPartFrom, KeepsThePiecesOfTheMinuteInItsTime) {
    const SyncMap map{{{0, -0.3}, {100, -0.4}, {130, 0.5, 0.1}, {200, 0}}};
    const std::vector<double> joins = {100.2, 129.8, 200.1};
    const PictureSpan span{0, 300};
    const struct {
        const char* name;
        double start;
        std::vector<SyncPiece> pieces;
        std::vector<double> joins;
        double soundFrom;
        PictureSpan span;
    } cases[] = {
        // The test reads from 99.7, where its first piece reads at its start: every lateness
        // gains the 0.3 s it reads ahead.
        {"three pieces", 100, {{-100, 0}, {0, -0.1}, {30, 0.8, 0.1}}, {0.2, 29.8}, 99.7, {0, 60}},
        // At 100.1 the first piece still plays: the second one's turn starts at its join.
        {"by the joins",
         100.1,
         {{-100.1, 0}, {-0.1, -0.1}, {29.9, 0.8, 0.1}},
         {0.1, 29.7},
         99.8,
         {0, 60}},
        {"the last minute", 270, {{-70, 0}}, {}, 270, {0, 30}},
        // Early from the source's start: nothing to read before it, silence first.
        {"from the start", 0, {{0, -0.3}}, {}, 0, {0, 60}},
    };
    for (const auto& c : cases) {
        const MappedTestPart part = MappedTestPartFrom(map, joins, span, c.start, 60);
        ASSERT_EQ(part.map.pieces.size(), c.pieces.size()) << c.name;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_NEAR(part.map.pieces[i].from, c.pieces[i].from, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(part.map.pieces[i].soundLate, c.pieces[i].soundLate, 1e-9)
                << c.name << " " << i;
            EXPECT_EQ(part.map.pieces[i].driftPercent, c.pieces[i].driftPercent) << c.name;
        }
        ASSERT_EQ(part.joins.size(), c.joins.size()) << c.name;
        for (std::size_t i = 0; i < c.joins.size(); ++i) {
            EXPECT_NEAR(part.joins[i], c.joins[i], 1e-9) << c.name << " " << i;
        }
        EXPECT_NEAR(part.soundFrom, c.soundFrom, 1e-9) << c.name;
        EXPECT_NEAR(part.span.start, c.span.start, 1e-9) << c.name;
        EXPECT_NEAR(part.span.end, c.span.end, 1e-9) << c.name;
    }
}

}  // namespace
}  // namespace orvanta
