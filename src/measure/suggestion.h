#pragma once

#include <string>
#include <vector>

#include "job/correction_settings.h"

namespace orvanta {

// What the measurement takes from a video: its sound, mono, and the two envelopes.
struct MeasuredTracks {
    std::vector<float> sound;  // -1..1
    int sampleRate = 8000;
    std::vector<double> soundOnsets;     // SoundOnsetEnvelope
    std::vector<double> pictureChanges;  // PictureChangeEnvelope
    double frameSeconds = 0.04;          // one frame of the source's picture
};

// A measured correction, or the reason there is none.
struct Suggestion {
    bool found = false;
    std::string reason;
    // At the start of the video: how many seconds the sound comes after its picture (before it
    // when negative).
    double soundLate = 0;
    double confidence = 0;  // 0..1
    int events = 0;         // moments (against a copy: stretches of 10 s) that agree
    bool againstCopy = false;
    // How much further the sound falls behind the picture as the video goes on, as a share of
    // the time gone by, in percent: 0.1 is 3.6 s an hour.
    double driftPercent = 0;
};

inline constexpr char kNoClearMomentsText[] =
    "No clear moments where sound and picture change together (a clap, a hit, a flash). Use Play "
    "to judge by eye.";

// From the video alone: its sharp sounds against its sharp picture changes.
Suggestion SuggestFromItself(const MeasuredTracks& source);

// Against a copy whose sound is in step: the source's sound against the copy's sound and its
// picture against the copy's picture; the difference is the suggestion.
Suggestion SuggestAgainstCopy(const MeasuredTracks& source, const MeasuredTracks& copy);

// The settings that apply a suggestion. Without `stretch` only the delay mode and the delay (two
// decimals, the one at the start). With it the sound's tempo makes up the drift too (to whole
// percents with `wholePercents`, else to three decimals), and the delay is the one the job needs
// before that tempo.
CorrectionSettings SettingsForSuggestion(const Suggestion& suggestion, bool stretch,
                                         bool wholePercents);

// The tempo that makes up a drift, before rounding: 100 * (1 + drift / 100).
double DriftTempoPercent(double driftPercent);

// "The sound comes 0.42 s too late; confidence high, 37 moments agree", or the reason.
std::string SuggestionWords(const Suggestion& suggestion);

}  // namespace orvanta
