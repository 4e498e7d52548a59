// The suggestion measured on clips made here: random flashes and clicks, shifted and stretched.
#include "measure/suggestion.h"

#include <gtest/gtest.h>

#include "encoder/encoder_path.h"
#include "measure/measure_tracks.h"
#include "measure/measured_video.h"
#include "media/probe.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/offset_corpus.h"
#include "text/number_text.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class Suggest : public ::testing::Test {
protected:
    Suggest() { folder.useRealEncoder(); }
    EncoderFolder folder;
};

TEST_F(Suggest, FromTheVideoItselfWithinHalfAFrame) {
    struct Case {
        std::string rate;
        double frameRate;
        std::string extension;
        double soundLate;
        double driftPercent;
        double seconds;
    };
    const Case cases[] = {
        {"25", 25, "mp4", 0.4, 0, 30},
        {"24000/1001", 24000 / 1001.0, "mkv", -3.5, 0, 30},
        {"30000/1001", 30000 / 1001.0, "mp4", 1.2345, 0, 30},
        {"25", 25, "mkv", 0.013, 0, 30},
        {"25", 25, "mp4", 0.3, 0.1, 90},
        {"30000/1001", 30000 / 1001.0, "mkv", -0.5, 4.1, 40},
    };
    // The seed grows with each case, so every clip gets its own moments and its own file name.
    unsigned seed = 1;
    for (const Case& c : cases) {
        const std::string name = "self-" + std::to_string(seed) + "." + c.extension;
        const fs::path master =
            MakeClip("master-" + name,
                     InStepClipArguments(
                         c.seconds, RandomMomentTimes(seed++, c.seconds, c.frameRate), c.rate));
        const fs::path source = OutOfStepCopy(master, name, c.soundLate, c.driftPercent);
        const Suggestion suggestion = SuggestFromItself(MeasuredVideo(source));
        ASSERT_TRUE(suggestion.found) << name;
        // Half a frame: 20 ms at 25 frames a second, about 16.7 ms at 30000/1001.
        EXPECT_NEAR(suggestion.soundLate, c.soundLate, 0.5 / c.frameRate) << name;
        // The drift tolerance grows with the drift: 0.05 points at none, 0.255 at 4.1 %.
        EXPECT_NEAR(suggestion.driftPercent, c.driftPercent, 0.05 + 0.05 * c.driftPercent) << name;
    }
}

TEST_F(Suggest, RefusesWhereSoundAndPictureDoNotChangeTogether) {
    const double seconds = 30;
    const fs::path a = MakeClip(
        "control-a.mp4", InStepClipArguments(seconds, RandomMomentTimes(21, seconds, 25), "25"));
    const fs::path b = MakeClip(
        "control-b.mp4", InStepClipArguments(seconds, RandomMomentTimes(22, seconds, 25), "25"));
    // Three clips whose sound and picture cannot be matched moment for moment: one mixes two
    // unrelated clips, and the other two pass false for one of InStepClipArguments' trailing
    // flags.
    const fs::path controls[] = {
        MixedClip(a, b, "control-other-sound.mp4"),
        MakeClip("control-still.mp4",
                 InStepClipArguments(seconds, RandomMomentTimes(23, seconds, 25), "25", false)),
        MakeClip(
            "control-silent.mp4",
            InStepClipArguments(seconds, RandomMomentTimes(24, seconds, 25), "25", true, false)),
    };
    for (const fs::path& control : controls) {
        const Suggestion suggestion = SuggestFromItself(MeasuredVideo(control));
        EXPECT_FALSE(suggestion.found) << control << ": " << SuggestionWords(suggestion);
        // Each control is refused with the same reason text.
        EXPECT_EQ(suggestion.reason, kNoClearMomentsText);
    }
}

TEST_F(Suggest, AgainstADegradedCopyInStep) {
    const double seconds = 40;
    const fs::path master = MakeClip(
        "ref-master.mp4", InStepClipArguments(seconds, RandomMomentTimes(31, seconds, 25), "25"));
    // The copy is measured once and reused for both offsets and for the unrelated clip.
    const MeasuredTracks copy = MeasuredVideo(DegradedCopy(master, "ref-copy.mp4"));
    for (const double soundLate : {1.2345, -0.4}) {
        const fs::path source =
            OutOfStepCopy(master, "ref-source" + std::to_string(soundLate) + ".mkv", soundLate);
        const Suggestion suggestion = SuggestAgainstCopy(MeasuredVideo(source), copy);
        ASSERT_TRUE(suggestion.found);
        EXPECT_NEAR(suggestion.soundLate, soundLate, 0.02);
    }
    const fs::path other = MakeClip(
        "ref-other.mkv", InStepClipArguments(seconds, RandomMomentTimes(32, seconds, 25), "25"));
    // A clip with other moments is refused against the same copy.
    EXPECT_FALSE(SuggestAgainstCopy(MeasuredVideo(other), copy).found);
}

}  // namespace
}  // namespace orvanta
