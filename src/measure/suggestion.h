#pragma once

#include <string>
#include <vector>

#include "job/correction_settings.h"
#include "measure/picture_cells.h"
#include "measure/window_lags.h"

namespace orvanta {

// What the measurement takes from a video: its sound, mono, and its picture as a grid of cells.
struct MeasuredTracks {
    std::vector<float> sound;  // -1..1
    int sampleRate = 8000;
    PictureCells pictureCells;   // black bars left out, 100 slots a second
    double frameSeconds = 0.04;  // one frame of the source's picture
};

// A measured correction, or the reason there is none.
struct Suggestion {
    bool found = false;
    std::string reason;
    // At the start of the video: how many seconds the sound comes after its picture (before it
    // when negative).
    double soundLate = 0;
    double confidence = 0;  // 0..1
    int events = 0;         // moments (against a copy: stretches of the video) that agree
    bool againstCopy = false;
    // How much further the sound falls behind the picture as the video goes on, as a share of
    // the time gone by, in percent: 0.1 is 3.6 s an hour.
    double driftPercent = 0;
};

// The most the sound may drift against its picture, as a share, from either measurement: a film's
// 23.976 frames a second played at 25 is 4.3 %. A copy whose picture and sound part faster is out
// of step with itself.
inline constexpr double kLargestSoundDrift = 0.05;

inline constexpr char kNothingToFixText[] = "Sound and picture are in step; nothing to fix.";

inline constexpr char kNoClearMomentsText[] =
    "No clear moments where sound and picture change together (a clap, a hit, a flash). Use Play "
    "to judge by eye.";

inline constexpr char kCopyDoesNotMatchText[] =
    "The copy cannot be lined up with this video: its sound or its picture does not match. "
    "Use Play to judge by eye.";

// What a measurement covered: one frame of the source's picture, and the seconds measured.
struct MeasuredSpan {
    double frameSeconds = 0.04;
    double seconds = 0;
};

Suggestion RefusedSuggestion(std::string reason, bool againstCopy);

// A suggestion found, its figures rounded as they are told. An offset within half a frame of
// zero, with no drift that grows to half a frame over the span, is told as none at all.
Suggestion FoundSuggestion(double soundLate, double confidence, int events, double driftPercent,
                           bool againstCopy, const MeasuredSpan& span);

// Found, and in step: no offset and no drift to correct.
bool NothingToFix(const Suggestion& suggestion);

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

// Whether the suggestion tells of a drift at all: 0.001 %, the smallest the figures show.
bool HasDrift(const Suggestion& suggestion);

// The tempo that makes up a drift, before rounding: 100 * (1 + drift / 100).
double DriftTempoPercent(double driftPercent);

// "The sound comes 0.42 s too late; confidence high, 37 moments agree", or the reason.
std::string SuggestionWords(const Suggestion& suggestion);

}  // namespace orvanta
