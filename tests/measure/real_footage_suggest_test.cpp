// Suggest on videos that Debian packages ship, where synthetic flashes and clicks flatter it:
// cartoons that stand still and jump, an ident of voices and tones, a diving clip in motion.
#include <gtest/gtest.h>

#include "encoder/encoder_path.h"
#include "measure/measure_tracks.h"
#include "measure/measured_video.h"
#include "measure/suggestion.h"
#include "media/probe.h"
#include "support/encoder_folder.h"
#include "support/offset_corpus.h"
#include "support/real_footage.h"
#include "text/number_text.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class RealFootage : public ::testing::Test {
protected:
    RealFootage() { folder.useRealEncoder(); }
    EncoderFolder folder;
};

// Each source shifted by a known amount against a copy in step that differs from it the way
// copies do; the answer within one frame of the truth, and "nothing to fix" for the untouched one.
TEST_F(RealFootage, AgainstACopyWithinAFrame) {
    struct Case {
        const char* video;
        double seconds;  // looped to this length (0: once)
        double frameRate;
        double soundLate;
        CopyKind copy;
    };
    const Case cases[] = {
        {"win005.mkv", 0, 12, 0.4, CopyKind::Degraded},          // a cartoon, 17.5 s
        {"win005.mkv", 0, 12, 0, CopyKind::OtherFrameRate},      // in step: nothing to fix
        {"ChID-BLITS-EBU.mp4", 0, 8, -1.0, CopyKind::SpedUp},    // voices and tones, PAL speed
        {"ChID-BLITS-EBU.mp4", 90, 8, 0.15, CopyKind::Trimmed},  // the copy lacks head and tail
        {"diver.mov", 60, 25, 0.4, CopyKind::Drifting},          // motion, another clock
        {"diver.mov", 0, 25, -2.5, CopyKind::Degraded},          // 14 s: its ends are not a repeat
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "real-" + std::to_string(index++);
        const fs::path master = RealMaster(c.video, name + "-master.mp4", c.seconds);
        const MeasuredTracks source =
            MeasuredVideo(OutOfStepCopy(master, name + "-source.mkv", c.soundLate));
        const Suggestion suggestion =
            SuggestAgainstCopy(source, MeasuredVideo(CopyOf(master, c.copy, name + "-copy.mp4")));
        ASSERT_TRUE(suggestion.found) << c.video << ": " << suggestion.reason;
        EXPECT_NEAR(suggestion.soundLate, c.soundLate, 1 / c.frameRate) << c.video;
        EXPECT_EQ(NothingToFix(suggestion), c.soundLate == 0) << c.video;
    }
}

// A copy whose picture was re-timed against its own sound cannot tell the offset: it is refused
// with the reason, never answered. In a clip of a few seconds, two overlapping windows that held
// one change agreed on a wrong offset (1.19 s for 0.15 s); too short to tell a slope by, the copy
// cannot be lined up.
TEST_F(RealFootage, RefusesACopyOutOfStepWithItself) {
    struct Case {
        const char* video;
        double seconds;  // looped to this length (0: once)
        double soundLate;
        const char* reason;
    };
    const Case cases[] = {
        {"diver.mov", 60, 0.4,
         "The copy's picture and sound do not keep the same time; it cannot serve as a "
         "reference."},
        {"movie-hello.mp4", 0, 0.15,  // a greeting, 8.3 s
         "The copy cannot be lined up with this video: its sound or its picture does not match. "
         "Use Play to judge by eye."},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("retimed-") + c.video;
        const fs::path master = RealMaster(c.video, name + "-master.mp4", c.seconds);
        const Suggestion suggestion = SuggestAgainstCopy(
            MeasuredVideo(OutOfStepCopy(master, name + "-source.mkv", c.soundLate)),
            MeasuredVideo(CopyOf(master, CopyKind::ReTimed, name + "-copy.mp4")));
        EXPECT_FALSE(suggestion.found) << c.video << ": " << suggestion.soundLate;
        EXPECT_EQ(suggestion.reason, c.reason) << c.video;
    }
}

// The cartoon's picture repeats every 4 s: with its sound 2.5 s early, the repeat 1.5 s late fits
// its copy's picture nearly as well, and only a guess would tell them apart. It is refused.
TEST_F(RealFootage, RefusesToGuessAmongRepeatsOfThePicture) {
    const fs::path master = RealMaster("win005.mkv", "repeats-master.mp4");
    const Suggestion suggestion =
        SuggestAgainstCopy(MeasuredVideo(OutOfStepCopy(master, "repeats-source.mkv", -2.5)),
                           MeasuredVideo(CopyOf(master, CopyKind::Degraded, "repeats-copy.mp4")));
    EXPECT_FALSE(suggestion.found) << suggestion.soundLate;
    EXPECT_EQ(suggestion.reason,
              "The picture repeats itself too evenly to tell which repeat lines up. Use Play to "
              "judge by eye.");
}

// A short clip played over and over repeats its sound too: the copy's sound lines up at each
// repeat, and lined up at the wrong one, the picture answered a repeat off with confidence (8.73 s
// for 0.4 s; -8.21 s for -0.2 s, the repeat found at another of the copy's speeds). Refused.
TEST_F(RealFootage, RefusesToGuessAmongRepeatsOfTheSound) {
    struct Case {
        const char* video;  // looped to 2 minutes
        double soundLate;
        double driftPercent;
        CopyKind copy;
    };
    const Case cases[] = {
        {"movie-hello.mp4", 0.4, 0.1, CopyKind::Drifting},  // a greeting, 8.3 s
        {"oa4_launch.webm", -0.2, 0, CopyKind::SpedUp},     // a game's trailer, 8.1 s
    };
    for (const Case& c : cases) {
        const std::string name = std::string("sound-repeats-") + c.video;
        const fs::path master = RealMaster(c.video, name + "-master.mp4", 120);
        const Suggestion suggestion = SuggestAgainstCopy(
            MeasuredVideo(OutOfStepCopy(master, name + "-source.mkv", c.soundLate, c.driftPercent)),
            MeasuredVideo(CopyOf(master, c.copy, name + "-copy.mp4")));
        EXPECT_FALSE(suggestion.found) << c.video << ": " << suggestion.soundLate;
        EXPECT_EQ(suggestion.reason,
                  "The sound repeats itself too evenly to tell which repeat lines up. Use Play to "
                  "judge by eye.")
            << c.video;
    }
}

// Negative controls: a picture with another clip's sound, and a clip against another clip's copy.
TEST_F(RealFootage, RefusesWhatDoesNotMatch) {
    const fs::path cartoon = RealMaster("win005.mkv", "negative-cartoon.mp4");
    const fs::path diver = RealMaster("diver.mov", "negative-diver.mp4");
    const fs::path mixed = MixedClip(cartoon, diver, "negative-mixed.mkv");
    EXPECT_FALSE(SuggestFromItself(MeasuredVideo(mixed)).found);
    EXPECT_FALSE(
        SuggestAgainstCopy(MeasuredVideo(mixed),
                           MeasuredVideo(CopyOf(cartoon, CopyKind::Degraded, "negative-copy.mp4")))
            .found);
    EXPECT_FALSE(
        SuggestAgainstCopy(MeasuredVideo(cartoon),
                           MeasuredVideo(CopyOf(diver, CopyKind::Degraded, "negative-other.mp4")))
            .found);
}

}  // namespace
}  // namespace orvanta
