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

TEST(SoundShift, NudgesCrossZeroToTheOtherSideAndStayInRange) {
    struct Case {
        CorrectionSettings before;
        double step;
        DelayMode mode;
        std::string text;
    };
    const Case cases[] = {
        {SettingsOf(DelayMode::DelayAudio, "0.40"), -0.01, DelayMode::DelayAudio, "0.39"},
        {SettingsOf(DelayMode::DelayVideo, "0.05"), 0.1, DelayMode::DelayAudio, "0.05"},
        {SettingsOf(DelayMode::DelayAudio, "0.00"), -0.01, DelayMode::DelayVideo, "0.01"},
        {SettingsOf(DelayMode::DelayVideo, "0.01"), 0.01, DelayMode::DelayVideo, "0.00"},
        {SettingsOf(DelayMode::DelayAudio, "0.125"), 0.01, DelayMode::DelayAudio, "0.135"},
        {SettingsOf(DelayMode::DelayVideo, "119.95"), -0.1, DelayMode::DelayVideo, "120.00"},
        {SettingsOf(DelayMode::DelayAudio, "100.125"), 0.1, DelayMode::DelayAudio, "100.23"},
    };
    for (const Case& c : cases) {
        CorrectionSettings after = c.before;
        ApplySoundShift(NudgedShift(SoundShift(c.before), c.step), after);
        SCOPED_TRACE(c.before.selectedDelayText());
        EXPECT_EQ(after.delayMode, c.mode);
        EXPECT_EQ(after.selectedDelayText(), c.text);
    }
}

TEST(SoundShift, SaysTheCorrectionInPlainWords) {
    EXPECT_EQ(SoundShiftWords(-0.4), "Sound 0.40 s earlier than in the file");
    EXPECT_EQ(SoundShiftWords(1.25), "Sound 1.25 s later than in the file");
    EXPECT_EQ(SoundShiftWords(0), "Sound as in the file");
}

}  // namespace
}  // namespace orvanta
