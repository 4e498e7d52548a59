// Another release's alignment as the windows draw it and play it: the drawn lines and the sound
// heard lie where the job puts the added sound.
#include "measure/added_sound_views.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

constexpr double kPal = 25 / 24.0;
// Times compared after sums of seconds: far below a sample.
constexpr double kTimeTolerance = 1e-9;

// A PAL release from 2 s into the film that lacks the video's 50 s to 58 s, then holds the rest.
AddedSoundAlignment palWithACut() {
    AddedSoundAlignment alignment;
    alignment.found = true;
    alignment.speed = kPal;
    alignment.pieces = {{0, 50, -2 * kPal, kPal - 1, 40}, {58, 120, -10 * kPal, kPal - 1, 55}};
    return alignment;
}

AddedSoundAlignment found(std::vector<AddedSoundPiece> pieces) {
    AddedSoundAlignment alignment;
    alignment.found = true;
    alignment.pieces = std::move(pieces);
    return alignment;
}

// The plot draws each piece as late as the job's map plays the other's sound, over the piece's
// own span: its start, its end and between, and the jump between pieces where the other resumes.
TEST(AddedSoundPlotMap, DrawsEachPieceWhereTheAddedTrackPlaysIt) {
    const AddedSoundAlignment alignment = palWithACut();
    const MapSuggestion drawn = AddedSoundPlotMap(alignment);
    const SyncMap played = AddedSoundMap(alignment.pieces);
    ASSERT_EQ(drawn.pieces.size(), alignment.pieces.size());
    for (std::size_t i = 0; i < drawn.pieces.size(); ++i) {
        const MeasuredPiece& line = drawn.pieces[i];
        const AddedSoundPiece& piece = alignment.pieces[i];
        EXPECT_EQ(line.from, piece.from) << i;
        EXPECT_EQ(line.to, piece.to) << i;
        EXPECT_EQ(line.windowsAgreeing, piece.windowsAgreeing) << i;
        for (const double t : {piece.from, (piece.from + piece.to) / 2, piece.to - 0.001}) {
            const double drawnLate = line.soundLate + line.driftPercent / 100 * (t - line.from);
            EXPECT_NEAR(drawnLate, piece.otherTime(t) - t, kTimeTolerance) << i << " at " << t;
            EXPECT_NEAR(drawnLate, SoundLateAt(played, t), kTimeTolerance) << i << " at " << t;
        }
    }
}

TEST(AddedSoundPlotMap, DrawsNothingWhereTheOtherLacksTheVideosSound) {
    AddedSoundAlignment refused = palWithACut();
    refused.found = false;
    refused.reason = kOtherLacksSoundText;
    EXPECT_TRUE(AddedSoundPlotMap(refused).pieces.empty());
}

TEST(LargestAddedSoundPiece, IsTheOneCoveringMostOfTheVideoTheFirstOfEquals) {
    const struct {
        const char* name;
        std::vector<AddedSoundPiece> pieces;
        double largestFrom;
    } rows[] = {
        {"one piece", {{0, 120, 1, 0, 9}}, 0},
        {"the later is longer", {{0, 50, 0, 0, 90}, {58, 120, 8, 0, 10}}, 58},
        {"the earlier is longer, fewer windows", {{0, 70, 0, 0, 5}, {70, 120, 8, 0, 90}}, 0},
        {"equal spans", {{0, 40, 0, 0, 9}, {40, 80, 3, 0, 9}, {90, 120, 5, 0, 9}}, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LargestAddedSoundPiece(found(row.pieces)).from, row.largestFrom) << row.name;
    }
}

// The audition holds the other's sound on the largest piece's line: where the video is at t, the
// other plays its otherTime(t), as PlaybackWithRecording reads a recording's offset and drift.
TEST(AddedSoundAudition, PlaysTheOtherOnTheLargestPiecesLine) {
    const AddedSoundAlignment alignment = palWithACut();
    const SoundReplacement audition = AddedSoundAudition(alignment, "/films/french.mkv");
    EXPECT_EQ(audition.recordingPath, "/films/french.mkv");
    EXPECT_FALSE(audition.keepOriginalSound);
    const AddedSoundPiece& largest = alignment.pieces[1];
    for (const double t : {58.0, 90.0, 119.0}) {
        EXPECT_NEAR(audition.recordingOffset + (1 + audition.driftPercent / 100) * t,
                    largest.otherTime(t), kTimeTolerance)
            << t;
    }
}

}  // namespace
}  // namespace orvanta
