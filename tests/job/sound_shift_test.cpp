/*
 * Checks that a sound shift read from the correction settings, nudged by a step and written back,
 * stays in step with the delay mode and text, and how a shift is put into words. A step that takes
 * the delay past zero moves it to the other mode: a 0.05 s video delay nudged by 0.1 becomes a
 * 0.05 s audio delay. The result stays within 120 s.
 */
#include "job/sound_shift.h"

#include <gtest/gtest.h>

#include "support/settings_of.h"

namespace orvanta {
namespace {

using testing::SettingsOf;

TEST(SoundShift, NudgesCrossZeroToTheOtherSideAndStayInRange) {
    struct Case {
        CorrectionSettings before;
        double step;
        DelayMode mode;
        std::string text;
    };
    // Case four shows that a result of exactly zero keeps the mode it had. Case six goes past the
    // bound: 119.95 + 0.1 is held at 120.00.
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
        // The nudge is written into a copy, so the trace below can still show the delay as it was
        // before.
        ApplySoundShift(NudgedShift(SoundShift(c.before), c.step), after);
        SCOPED_TRACE(c.before.selectedDelayText());
        EXPECT_EQ(after.delayMode, c.mode);
        EXPECT_EQ(after.selectedDelayText(), c.text);
    }
}

TEST(SoundShift, SaysTheCorrectionInPlainWords) {
    // A negative shift is heard earlier and a positive one later, both shown to two decimals. Zero
    // has words of its own.
    EXPECT_EQ(SoundShiftWords(-0.4), "Sound 0.40 s earlier than in the file");
    EXPECT_EQ(SoundShiftWords(1.25), "Sound 1.25 s later than in the file");
    EXPECT_EQ(SoundShiftWords(0), "Sound as in the file");
}

}  // namespace
}  // namespace orvanta
