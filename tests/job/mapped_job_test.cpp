// A sync map written piece by piece with the real ffmpeg: sources whose sound lost and gained
// stretches, corrected by their true maps and measured back against the clean sound.
#include "job/mapped_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "encoder/encoder_path.h"
#include "measure/map_joins.h"
#include "media/probe.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/map_corpus.h"
#include "support/placement_error.h"
#include "support/recording_corpus.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr int kRate = 8000;
constexpr double kSeconds = 30;
// Outside this much either side of a jump the corrected sound is in step to the millisecond.
constexpr double kNearAJump = 0.5;

MediaInfo probed(const fs::path& path) {
    MediaInfo info;
    EXPECT_TRUE(ProbeMediaInfo(path.string(), info).ok) << path;
    info.fileName = path.string();
    return info;
}

bool nearAJump(const SyncMap& map, double at) {
    for (std::size_t i = 1; i < map.pieces.size(); ++i) {
        // The check reads 2 s from `at`.
        if (at + 2 > map.pieces[i].from - kNearAJump && at < map.pieces[i].from + kNearAJump) {
            return true;
        }
    }
    return false;
}

class MappedJob : public ::testing::Test {
protected:
    MappedJob() { folder.useRealEncoder(); }
    EncoderFolder folder;
    // Silent from 32 to 38.4 s, after the videos' end.
    const fs::path clean = CleanSound("map-job-clean.wav", 11, kSeconds + 50);
};

TEST_F(MappedJob, EachPieceIsInStepAndThePictureKeepsItsLength) {
    const struct {
        const char* source;
        SyncMap truth;
        const char* output;
        bool copyVideo;
        std::optional<double> testStart;
    } cases[] = {
        // Late, then a stretch lost (silence), then an advert left in (cut), drifting after it.
        {"jumps-both-ways.mp4",
         {{{0, 0.3}, {9.5, -0.2}, {19.7, 0.6, 0.15}}},
         "both-ways.mp4",
         true,
         {}},
        // Early at the start, then two stretches gained; the picture encoded again.
        {"early-then-late.mkv", {{{0, -0.4}, {8.2, 0.35}, {21, 1.6}}}, "early-late.mkv", false, {}},
        // A jump of half a second back close to the next one: the silence fills most of a piece.
        {"close-jumps.mkv", {{{0, 0.5}, {12, 0}, {13.2, 0.25}}}, "close-jumps.mkv", true, {}},
        // Tests from inside a piece: the one that starts early reads sound from before the test.
        {"jumps-both-ways.mp4",
         {{{0, 0.3}, {9.5, -0.2}, {19.7, 0.6, 0.15}}},
         "test-both-ways.mp4",
         true,
         11.3},
        {"early-then-late.mkv",
         {{{0, -0.4}, {8.2, 0.35}, {21, 1.6}}},
         "test-early-late.mkv",
         false,
         4.7},
    };
    const std::vector<float> truth = DecodedSound(clean, kRate);
    for (const auto& c : cases) {
        const fs::path source = VideoOutOfStepBy(clean, c.truth, kSeconds, c.source);
        const MediaInfo info = probed(source);
        const MapJoinsOutcome joins = MeasureMapJoins(info, c.truth, EncoderPath(), {}, {});
        ASSERT_EQ(joins.verdict, JobVerdict::Succeeded) << joins.failureText;
        ASSERT_EQ(joins.joins.size(), c.truth.pieces.size() - 1);
        for (std::size_t i = 0; i < joins.joins.size(); ++i) {
            EXPECT_LE(std::abs(joins.joins[i] - c.truth.pieces[i + 1].from), kJoinReach + 1e-9);
        }
        const fs::path target = folder.root() / c.output;
        const MappedCorrection correction{c.truth, joins.joins, c.copyVideo, c.testStart};
        const JobResult result =
            RunCorrectionJob(PrepareMappedJob(correction, info, *joins.span,
                                              *SafeOutput::Create(target.string()), EncoderPath()),
                             [](const JobProgress&) {}, {});
        ASSERT_EQ(result.verdict, JobVerdict::Succeeded) << c.output << ": " << result.failureText;

        // A test's time 0 is the source's picture at the test's start. The source's times run
        // ahead of the clean sound by where its picture starts (Matroska makes room for the AAC
        // encoder's priming); a whole video's output starts there too, a test's at 0.
        const double start = c.testStart ? *c.testStart - joins.span->start : 0;
        const std::vector<float> corrected = DecodedSound(target, kRate);
        EXPECT_NEAR(static_cast<double>(corrected.size()) / kRate, kSeconds - start, 0.03)
            << c.output;
        int checked = 0;
        for (double at = 0.25; start + at + 2 < kSeconds; at += 1.5) {
            if (!nearAJump(c.truth, start + at)) {
                EXPECT_NEAR(PlacementError(corrected, truth, kRate, start, 1, at), 0, 0.001)
                    << c.output << " at " << at << " s";
                ++checked;
            }
        }
        EXPECT_GE(checked, 8) << c.output;
        if (c.copyVideo && !c.testStart) {
            EXPECT_EQ(PicturePackets(target), PicturePackets(source)) << c.output;
        }
    }
}

// The join moves to where the sound it leaves and the sound it enters are quiet: at a jump in the
// clean sound's silence from 40 % to 48 % of its length, the join lies in that silence.
TEST_F(MappedJob, AJoinNearSilenceLiesInIt) {
    // The clean sound is silent from 24 to 28.8 s of its 60: the join of a jump at 23.8 may move
    // up to 24.2, and both sounds it joins are silent after 24.0.
    const SyncMap truth{{{0, 0.2}, {23.8, 0.5}}};
    const fs::path cleanWithSilence = CleanSound("map-join-clean.wav", 11, 60);
    const fs::path source =
        VideoOutOfStepBy(cleanWithSilence, truth, kSeconds, "join-in-silence.mp4");
    const MapJoinsOutcome joins = MeasureMapJoins(probed(source), truth, EncoderPath(), {}, {});
    ASSERT_EQ(joins.verdict, JobVerdict::Succeeded) << joins.failureText;
    ASSERT_EQ(joins.joins.size(), 1u);
    EXPECT_GT(joins.joins[0], 24.0);
    EXPECT_LE(joins.joins[0], 23.8 + kJoinReach);
}

}  // namespace
}  // namespace orvanta
