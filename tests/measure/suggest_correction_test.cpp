// A long video measured in passes: the opening minutes first, the rest only when they do not
// answer, the rest joined on at the exact time it starts.
#include "measure/suggest_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "encoder/encoder_path.h"
#include "media/probe.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/offset_corpus.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr double kSeconds = 200;  // long enough for two passes

// Sets fileName to the path after probing; a failed probe is recorded as a test failure, but the
// info is still returned so the test goes on.
MediaInfo probed(const fs::path& video) {
    MediaInfo info;
    EXPECT_TRUE(ProbeMediaInfo(video.string(), info).ok) << video;
    info.fileName = video.string();
    return info;
}

// Every third of the random moments: the encoder's expression for the flashes has a limit.
std::vector<double> sparseMoments(unsigned seed) {
    const std::vector<double> all = RandomMomentTimes(seed, kSeconds, 25);
    std::vector<double> some;
    // Keeps indices 0, 3, 6 and so on, so 30 random moments leave 10.
    for (std::size_t i = 0; i < all.size(); i += 3) {
        some.push_back(all[i]);
    }
    return some;
}

// Decodes one span with no progress or cancel hooks; a failed decode is recorded as a test
// failure, and whatever the outcome holds is moved out and returned.
DecodedTracks decoded(const MediaInfo& info, const MeasuringSpan& span) {
    MeasureOutcome outcome = DecodeForMeasuring(info, span, EncoderPath(), {}, {}, {});
    EXPECT_EQ(outcome.verdict, JobVerdict::Succeeded) << outcome.failureText;
    return std::move(outcome.decoded);
}

// Each TEST_F in this file uses the real encoder; the plain TEST below only does arithmetic on
// spans and needs none.
class MeasuringInPasses : public ::testing::Test {
protected:
    MeasuringInPasses() { folder.useRealEncoder(); }
    EncoderFolder folder;
};

TEST(MeasuringPasses, OnlyALongVideoIsMeasuredInTwoPasses) {
    struct Case {
        double seconds;
        std::size_t passes;
    };
    // Both sides of the threshold are checked: exactly kOnePassUpTo seconds is still one pass, one
    // second more is two.
    for (const Case& c :
         {Case{14, 1}, Case{kOnePassUpTo, 1}, Case{kOnePassUpTo + 1, 2}, Case{3600, 2}}) {
        const std::vector<MeasuringSpan> passes = MeasuringPasses(c.seconds);
        ASSERT_EQ(passes.size(), c.passes) << c.seconds;
        EXPECT_EQ(passes.front().start, 0);
        // Whatever the video's length, even 14 s, the last span ends at kLongestMeasuredSeconds.
        EXPECT_EQ(passes.back().end, kLongestMeasuredSeconds);
        if (c.passes == 2) {
            // The two passes meet at kFirstPassSeconds with neither a gap nor an overlap.
            EXPECT_EQ(passes[0].end, kFirstPassSeconds);
            EXPECT_EQ(passes[1].start, kFirstPassSeconds);
        }
    }
}

TEST_F(MeasuringInPasses, TheRestJoinsOnAtTheTimeItStarts) {
    const fs::path clip =
        MakeClip("passes-seam.mp4", InStepClipArguments(kSeconds, sparseMoments(7), "25"));
    const MediaInfo info = probed(clip);
    // The whole clip decoded at once is the reference the joined passes are compared against.
    const DecodedTracks whole = decoded(info, {});
    DecodedTracks joined = decoded(info, {0, kFirstPassSeconds});
    // The second span asks for up to 600 s of a 200 s clip, and is joined at the time it starts.
    AppendDecoded(joined, kFirstPassSeconds, decoded(info, {kFirstPassSeconds, 600}));

    // At 8000 samples a second, 8000 * 0.05 allows the lengths to differ by 50 ms, 400 samples.
    ASSERT_NEAR(static_cast<double>(joined.sound.size()), static_cast<double>(whole.sound.size()),
                8000 * 0.05);
    const Channels joinedCells = TracksToMeasure(joined, 25).pictureCells.onGrid();
    const Channels wholeCells = TracksToMeasure(whole, 25).pictureCells.onGrid();
    ASSERT_EQ(joinedCells.size(), wholeCells.size());
    ASSERT_NEAR(static_cast<double>(joinedCells[0].size()),
                static_cast<double>(wholeCells[0].size()), 5);
    // From a second after the seam on, the same samples and pictures at the same times: a seam
    // off by one sample or one slot would show every click and flash moved.
    const std::size_t from = 8000 * (kFirstPassSeconds + 1);
    // The comparison stops at the shorter of the two sounds, so unequal lengths never index past
    // either end.
    const std::size_t to = std::min(joined.sound.size(), whole.sound.size());
    float worst = 0;
    for (std::size_t i = from; i < to; ++i) {
        worst = std::max(worst, std::abs(joined.sound[i] - whole.sound[i]));
    }
    // Allows small differences between the two decodings while still catching a moved click, which
    // would differ by far more.
    EXPECT_LT(worst, 0.01);
    // Slots run at 100 a second here, so comparison starts one second past the seam.
    const std::size_t firstSlot = 100 * (kFirstPassSeconds + 1);
    const std::size_t lastSlot = std::min(joinedCells[0].size(), wholeCells[0].size());
    // At least 60 s of slots must lie past that point for the comparison to mean anything.
    ASSERT_GT(lastSlot, firstSlot + 100 * 60);
    std::size_t slotsDiffering = 0;
    for (std::size_t slot = firstSlot; slot < lastSlot; ++slot) {
        for (std::size_t cell = 0; cell < wholeCells.size(); ++cell) {
            if (joinedCells[cell][slot] != wholeCells[cell][slot]) {
                ++slotsDiffering;
                // Each slot counts once, however many of its cells differ.
                break;
            }
        }
    }
    EXPECT_EQ(slotsDiffering, 0u);
}

TEST_F(MeasuringInPasses, TheFirstPassAnswersWhenItCan) {
    const fs::path master =
        MakeClip("passes-master.mp4", InStepClipArguments(kSeconds, sparseMoments(11), "25"));
    const fs::path source = OutOfStepCopy(master, "passes-late.mkv", 0.4);
    std::vector<std::size_t> passesRun;
    const SuggestOutcome outcome =
        SuggestCorrection(probed(source), probed(master), EncoderPath(),
                          [&](const SuggestProgress& progress) {
                              // Progress comes many times within a pass; only a change of pass is
                              // recorded, so the list is the passes in the order they ran.
                              if (passesRun.empty() || passesRun.back() != progress.pass) {
                                  passesRun.push_back(progress.pass);
                              }
                          },
                          {}, {});
    ASSERT_TRUE(outcome.suggestion.found) << outcome.suggestion.reason;
    EXPECT_NEAR(outcome.suggestion.soundLate, 0.4, 0.02);
    // Only pass 0 ran: the second pass never started once the first answered.
    EXPECT_EQ(passesRun, std::vector<std::size_t>{0});
}

TEST_F(MeasuringInPasses, TheRestIsMeasuredWhenTheFirstMinutesDoNotTell) {
    // Nothing happens in the first pass's span: only the rest holds clicks and flashes.
    std::vector<double> moments = RandomMomentTimes(13, kSeconds, 25);
    // Clears the first pass's span and the five seconds after it of any moment.
    std::erase_if(moments, [](double at) { return at < kFirstPassSeconds + 5; });
    const fs::path master =
        MakeClip("passes-late-moments.mp4", InStepClipArguments(kSeconds, moments, "25"));
    const fs::path source = OutOfStepCopy(master, "passes-late-moments-late.mkv", -0.3);
    std::vector<std::size_t> passesRun;
    const SuggestOutcome outcome =
        SuggestCorrection(probed(source), std::nullopt, EncoderPath(),
                          [&](const SuggestProgress& progress) {
                              if (passesRun.empty() || passesRun.back() != progress.pass) {
                                  passesRun.push_back(progress.pass);
                              }
                          },
                          {}, {});
    // The first pass found nothing, so the second ran after it.
    EXPECT_EQ(passesRun, (std::vector<std::size_t>{0, 1}));
    ASSERT_TRUE(outcome.suggestion.found) << outcome.suggestion.reason;
    EXPECT_NEAR(outcome.suggestion.soundLate, -0.3, 0.02);
}

}  // namespace
}  // namespace orvanta
