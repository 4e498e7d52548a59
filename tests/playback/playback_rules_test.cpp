#include "playback/playback_rules.h"

#include <gtest/gtest.h>

#include "support/settings_of.h"

namespace orvanta {
namespace {

using testing::SettingsOf;

TEST(PlaybackFor, GivesThePlayerTheJobsDelayTempoAndSpeed) {
    struct Case {
        CorrectionSettings settings;
        double soundDelay;
        std::string soundFilter;
        std::string pictureFilter;
        double pictureScale;
    };
    const Case cases[] = {
        {SettingsOf(DelayMode::DelayAudio, "0.4"), 0.4, "", "", 1},
        {SettingsOf(DelayMode::DelayVideo, "0.4"), -0.4, "", "", 1},
        // The job stretches the picture's delay with the picture.
        {SettingsOf(DelayMode::DelayVideo, "0.4", 125, 125), -0.32, "atempo=1.25", "setpts=0.8*PTS",
         0.8},
        {SettingsOf(DelayMode::DelayAudio, "1.5", 80, 250), 1.5, "atempo=0.8", "setpts=0.4*PTS",
         0.4},
        {SettingsOf(DelayMode::DelayVideo, "abc"), 0, "", "", 1},
        {SettingsOf(DelayMode::DelayAudio, "300"), 120, "", "", 1},
    };
    for (const Case& c : cases) {
        const PlaybackCorrection playback = PlaybackFor(c.settings);
        SCOPED_TRACE(c.settings.selectedDelayText());
        EXPECT_NEAR(playback.soundDelay, c.soundDelay, 1e-9);
        EXPECT_EQ(playback.soundFilter, c.soundFilter);
        EXPECT_EQ(playback.pictureFilter, c.pictureFilter);
        EXPECT_NEAR(playback.pictureScale, c.pictureScale, 1e-9);
    }
}

// The recording's time r meets the video's v where r = offset + v * (1 + drift): played that much
// faster, it comes at offset / (1 + drift) + v.
TEST(PlaybackWithRecording, HoldsTheRecordingBackByItsOffsetAndPlaysOutItsDrift) {
    struct Case {
        double offset;
        double driftPercent;
        double soundDelay;
        std::string soundFilter;
    };
    const Case cases[] = {
        {12.5, 0, -12.5, ""},
        {-3, 0, 3, ""},
        {10.1, 1, -10, "atempo=1.01,asetpts=PTS-STARTPTS+STARTPTS/1.01"},
        {-9.9, -1, 10, "atempo=0.99,asetpts=PTS-STARTPTS+STARTPTS/0.99"},
    };
    for (const Case& c : cases) {
        const PlaybackCorrection playback =
            PlaybackWithRecording({"desk, take 2.wav", c.offset, c.driftPercent, false});
        EXPECT_NEAR(playback.soundDelay, c.soundDelay, 1e-9) << c.offset;
        EXPECT_EQ(playback.soundFilter, c.soundFilter);
        EXPECT_EQ(playback.soundFile, "desk, take 2.wav");
        EXPECT_EQ(playback.pictureFilter, "");
        EXPECT_EQ(playback.pictureScale, 1);
    }
}

}  // namespace
}  // namespace orvanta
