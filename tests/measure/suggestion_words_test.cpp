/*
 * Checks the words a suggestion is reported in and the correction settings derived from it, on
 * Suggestion values built by hand rather than measured.
 */
#include <gtest/gtest.h>

#include "measure/suggestion.h"

namespace orvanta {
namespace {

// Builds a found suggestion; its reason stays at its default.
Suggestion foundWith(double soundLate, double confidence, int events, double driftPercent = 0,
                     bool againstCopy = false) {
    Suggestion suggestion;
    suggestion.found = true;
    suggestion.soundLate = soundLate;
    suggestion.confidence = confidence;
    suggestion.events = events;
    suggestion.driftPercent = driftPercent;
    suggestion.againstCopy = againstCopy;
    return suggestion;
}

TEST(SuggestionWords, SayTheOffsetHowSureAndTheDrift) {
    // The sign picks late or early, and the offset is rounded to two places (1.2345 reads 1.23).
    EXPECT_EQ(SuggestionWords(foundWith(0.42, 0.93, 37)),
              "The sound comes 0.42 s too late; confidence high, 37 moments agree");
    // Confidence 0.93 reads high, 0.6 medium and 0.4 low; against a copy, events are counted as
    // stretches, singular for one.
    EXPECT_EQ(SuggestionWords(foundWith(-1.2345, 0.6, 1, 0, true)),
              "The sound comes 1.23 s too early; confidence medium, 1 stretch agrees");
    // An offset of 0.002 s reads as in step, and a nonzero drift adds its clause.
    EXPECT_EQ(SuggestionWords(foundWith(0.002, 0.4, 5, 0.1)),
              "Sound and picture are in step; confidence low, 5 moments agree; the sound falls "
              "further behind by 0.1 % of the time gone by");
    Suggestion none;
    none.reason = kNoClearMomentsText;
    // A suggestion that was not found reads as its reason alone.
    EXPECT_EQ(SuggestionWords(none), kNoClearMomentsText);
}

// The fix for a lateness at the start, and with a drift the tempo that makes it up: the job
// delays the sound after its tempo, so the delay shrinks with it.
TEST(SettingsForSuggestion, DelayAtTheStartAndTheTempoForADrift) {
    const Suggestion late = foundWith(0.5, 0.9, 20, 4.1);
    // The second argument turns the drift's tempo on; a positive lateness delays the video,
    // written with two decimals.
    const CorrectionSettings delayOnly = SettingsForSuggestion(late, false, true);
    EXPECT_EQ(delayOnly.delayMode, DelayMode::DelayVideo);
    EXPECT_EQ(delayOnly.videoDelayText, "0.50");
    EXPECT_EQ(delayOnly.tempoPercent, 100);

    const CorrectionSettings whole = SettingsForSuggestion(late, true, true);
    EXPECT_EQ(whole.tempoPercent, 104);
    EXPECT_EQ(whole.videoDelayText, "0.48");  // 0.5 * 100 / 104
    // With the third argument false, the tempo is not rounded to a whole percent: 104.1 rather
    // than 104.
    const CorrectionSettings fine = SettingsForSuggestion(late, true, false);
    EXPECT_DOUBLE_EQ(fine.tempoPercent, 104.1);

    const CorrectionSettings early = SettingsForSuggestion(foundWith(-0.25, 0.9, 20), false, true);
    // A negative lateness delays the audio by its magnitude.
    EXPECT_EQ(early.delayMode, DelayMode::DelayAudio);
    EXPECT_EQ(early.audioDelayText, "0.25");
}

}  // namespace
}  // namespace orvanta
