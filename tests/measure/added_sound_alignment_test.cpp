// Another release's sound lined up against a video's by what both share, with the real ffmpeg
// making the releases: the film's music and effects under other speech, at another speed, from
// another start, with a stretch more or less.
#include "measure/added_sound_alignment.h"

#include <gtest/gtest.h>

#include "support/recording_corpus.h"
#include "support/release_corpus.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr int kRate = 8000;
constexpr double kFilmSeconds = 120;
// The waveforms place a piece to a tenth of a millisecond; a frame at 25 frames a second is 40.
constexpr double kOffsetTolerance = 0.002;
constexpr double kDriftTolerance = 1e-5;
// A jump is placed by second-long windows a tenth of a second apart: within a few frames.
constexpr double kJumpTolerance = 0.2;

// A piece as the truth has it: from `from` to `to` of the video the other holds the film at
// other time = offset + video time / speed.
struct TruePiece {
    double from;
    double to;
    double offset;
};

class AddedSoundAlignmentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path bed = MusicAndEffects("as-bed.wav", 3, kFilmSeconds);
        english = new fs::path(DubbedSound(bed, "as-english.wav", 21, "slt"));
        french = new fs::path(DubbedSound(bed, "as-french.wav", 34, "kal"));
        sound = new std::vector<float>(
            DecodedSound(ReleaseOf(*english, "as-video.mp4", {{0, kFilmSeconds}}, 1), kRate));
    }
    static void TearDownTestSuite() {
        delete english;
        delete french;
        delete sound;
    }
    static const fs::path* english;
    static const fs::path* french;
    static const std::vector<float>* sound;
};

const fs::path* AddedSoundAlignmentTest::english = nullptr;
const fs::path* AddedSoundAlignmentTest::french = nullptr;
const std::vector<float>* AddedSoundAlignmentTest::sound = nullptr;

// The French release at each speed a transfer gives, from its own start: one piece, its speed
// and its start to a fraction of a millisecond.
TEST_F(AddedSoundAlignmentTest, FindsTheSpeedAndTheStartOfAReleaseUnderOtherSpeech) {
    const double pal = 25 / 24.0;
    const double ntscPal = 25 / (24000 / 1001.0);
    struct Case {
        std::string name;
        std::vector<ReleaseStretch> stretches;
        double speed;   // how many times as fast the release plays the film
        double offset;  // the release's seconds at the video's start
    };
    const std::vector<Case> cases = {
        {"starts-later.m4a", {{7.5, kFilmSeconds}}, 1, -7.5},
        {"starts-earlier.flac", {{0, 4, true}, {0, kFilmSeconds}}, 1, 4},
        {"pal.m4a", {{0, kFilmSeconds}}, pal, 0},
        {"from-pal.m4a", {{0, 3, true}, {0, kFilmSeconds}}, 1 / pal, 3 * pal},
        {"pal-of-ntsc.mp4", {{2, kFilmSeconds}}, ntscPal, -2 / ntscPal},
        {"ntsc-of-pal.wav", {{0, 1.5, true}, {0, kFilmSeconds}}, 1 / ntscPal, 1.5 * ntscPal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AddedSoundAlignment alignment = AlignAddedSound(
            *sound, DecodedSound(ReleaseOf(*french, "as-" + c.name, c.stretches, c.speed), kRate),
            kRate);
        ASSERT_TRUE(alignment.found) << alignment.reason;
        EXPECT_NEAR(alignment.speed, c.speed, kDriftTolerance);
        ASSERT_EQ(alignment.pieces.size(), 1u);
        const AddedSoundPiece& piece = alignment.pieces.front();
        EXPECT_EQ(piece.from, 0);
        EXPECT_NEAR(piece.to, kFilmSeconds, 0.01);
        EXPECT_NEAR(piece.offset, c.offset, kOffsetTolerance);
        EXPECT_NEAR(1 + piece.drift, 1 / c.speed, kDriftTolerance);
        EXPECT_GE(alignment.windowsAgreeing, 100);
        EXPECT_EQ(alignment.windowsAgreeing, piece.windowsAgreeing);
    }
}

// Music and effects of another film under the same voice are no match: refused, whatever the
// speeds searched.
TEST_F(AddedSoundAlignmentTest, RefusesAnotherFilmsSound) {
    const fs::path otherBed = MusicAndEffects("as-other-bed.wav", 8, kFilmSeconds);
    for (const double speed : {1.0, 25 / 24.0}) {
        const fs::path unrelated =
            ReleaseOf(DubbedSound(otherBed, "as-other-film.wav", 34, "kal"),
                      "as-unrelated-" + std::to_string(speed) + ".m4a", {{0, kFilmSeconds}}, speed);
        const AddedSoundAlignment alignment =
            AlignAddedSound(*sound, DecodedSound(unrelated, kRate), kRate);
        EXPECT_FALSE(alignment.found) << speed;
        EXPECT_EQ(alignment.reason, kOtherLacksSoundText);
        EXPECT_TRUE(alignment.pieces.empty());
    }
}

// Releases that lack a stretch of the film (silent there) or hold one it lacks (cut there): a
// piece before it and one after, each to a fraction of a millisecond, the stretch within a few
// frames.
TEST_F(AddedSoundAlignmentTest, FindsStretchesOneReleaseHasAndTheOtherLacks) {
    const double pal = 25 / 24.0;
    struct Case {
        std::string name;
        std::vector<ReleaseStretch> stretches;
        double speed;
        std::vector<TruePiece> truth;
    };
    const std::vector<Case> cases = {
        {"lacks-8s.m4a", {{0, 50}, {58, kFilmSeconds}}, 1, {{0, 50, 0}, {58, kFilmSeconds, -8}}},
        {"longer-intro.m4a",
         {{0, 20}, {0, 6, true}, {20, kFilmSeconds}},
         1,
         {{0, 20, 0}, {20, kFilmSeconds, 6}}},
        {"extra-scene.m4a",
         {{0, 60}, {0, 15, true}, {60, kFilmSeconds}},
         1,
         {{0, 60, 0}, {60, kFilmSeconds, 15}}},
        {"pal-lacks-8s.m4a",
         {{0, 50}, {58, kFilmSeconds}},
         pal,
         {{0, 50, 0}, {58, kFilmSeconds, -8 / pal}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AddedSoundAlignment alignment = AlignAddedSound(
            *sound, DecodedSound(ReleaseOf(*french, "as-" + c.name, c.stretches, c.speed), kRate),
            kRate);
        ASSERT_TRUE(alignment.found) << alignment.reason;
        EXPECT_NEAR(alignment.speed, c.speed, kDriftTolerance);
        ASSERT_EQ(alignment.pieces.size(), c.truth.size());
        for (std::size_t i = 0; i < c.truth.size(); ++i) {
            SCOPED_TRACE(i);
            const AddedSoundPiece& piece = alignment.pieces[i];
            // The piece's line where it holds sound: a short piece's drift is told less closely
            // than a whole film's, and its offset at the video's start lies far off it.
            for (const double t : {c.truth[i].from, c.truth[i].to}) {
                EXPECT_NEAR(piece.otherTime(t), c.truth[i].offset + t / c.speed, kOffsetTolerance)
                    << t;
            }
            EXPECT_NEAR(piece.from, c.truth[i].from, kJumpTolerance);
            EXPECT_NEAR(piece.to, c.truth[i].to, kJumpTolerance);
        }
    }
}

// The map plays piece i from the end of the one before, on its own line.
TEST(AddedSoundMapTest, EachPieceTakesOverWhereTheOneBeforeEnds) {
    const std::vector<AddedSoundPiece> pieces = {{0, 50, -2, -0.04, 10}, {58, 120, -10, -0.04, 12}};
    const SyncMap map = AddedSoundMap(pieces);
    ASSERT_EQ(map.pieces.size(), 2u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const SyncPiece& piece = map.pieces[i];
        EXPECT_DOUBLE_EQ(piece.from, i == 0 ? 0 : pieces[i - 1].to);
        // At any video time in the piece, the map reads the other where the piece's line does.
        for (const double t : {piece.from, piece.from + 3}) {
            EXPECT_NEAR(t + SoundLateAt(map, t), pieces[i].otherTime(t), 1e-9) << t;
        }
        EXPECT_DOUBLE_EQ(piece.driftPercent, -4);
    }
}

}  // namespace
}  // namespace orvanta
