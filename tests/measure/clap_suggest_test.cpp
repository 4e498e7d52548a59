// Suggest from the video alone on clips whose events are as plain as a clap: a box that appears
// with a click, a cut with a thump, a ball that bounces with a knock.
#include <gtest/gtest.h>

#include "encoder/encoder_path.h"
#include "measure/measure_tracks.h"
#include "measure/measured_video.h"
#include "measure/suggestion.h"
#include "media/probe.h"
#include "support/clap_corpus.h"
#include "support/encoder_folder.h"
#include "support/offset_corpus.h"
#include "text/number_text.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Short enough to make quickly, long enough for a handful of events.
constexpr double kSeconds = 15;

class ClapSuggest : public ::testing::Test {
protected:
    ClapSuggest() { folder.useRealEncoder(); }
    EncoderFolder folder;
};

// Each kind at its own frame rate and container, the sound early and late. The bounce is seen
// only where the ball turns; Matroska starts its picture after the sound's priming, off the grid
// of 10-ms samples.
const ClapCase kClaps[] = {
    {ClapEvent::BounceWithKnock, "24000/1001", 24000 / 1001.0, "mkv", -0.75, 306},
    {ClapEvent::BoxWithClick, "30000/1001", 30000 / 1001.0, "mp4", 0.77, 302},
    {ClapEvent::CutWithThump, "25", 25, "mkv", 2.85, 305},
};

TEST_F(ClapSuggest, AnswersWithinAFrame) {
    for (const ClapCase& clap : kClaps) {
        const fs::path clip = MakeClapCase(clap, kSeconds);
        const Suggestion suggestion = SuggestFromItself(MeasuredVideo(clip));
        EXPECT_TRUE(suggestion.found) << clip.filename();
        if (!suggestion.found) {
            continue;
        }
        EXPECT_NEAR(suggestion.soundLate, clap.soundLate, 1 / clap.frameRate) << clip.filename();
        EXPECT_NEAR(suggestion.driftPercent, 0, 0.05) << clip.filename();
    }
}

TEST_F(ClapSuggest, RefusesSoundThatDoesNotGoWithThePicture) {
    const fs::path bounces = ClapMaster(kClaps[0], kSeconds);
    const fs::path controls[] = {
        // The boxes with the bounces' knocks: events in both, at unrelated times.
        MixedClip(ClapMaster(kClaps[1], kSeconds), bounces, "boxes-with-knocks.mkv"),
        // The bounces seen, never heard.
        ClapMaster(kClaps[0], kSeconds, false),
    };
    for (const fs::path& control : controls) {
        const Suggestion suggestion = SuggestFromItself(MeasuredVideo(control));
        EXPECT_FALSE(suggestion.found) << control.filename() << ": " << SuggestionWords(suggestion);
    }
}

}  // namespace
}  // namespace orvanta
