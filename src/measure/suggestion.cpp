/*
 * Builds measured suggestions, turns them into correction settings and describes them in words.
 * FoundSuggestion rounds the figures and zeroes any the picture could not show. NothingToFix,
 * HasDrift, SettingsForSuggestion and SuggestionWords all read those rounded figures, so the
 * settings applied and the words shown agree.
 */
#include "measure/suggestion.h"

#include <algorithm>
#include <cmath>

#include "job/sound_shift.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

// Nearest multiple of `unit`: 0.4237 at 0.01 gives round(42.37) = 42, so 0.42.
double roundedTo(double value, double unit) {
    return std::round(value / unit) * unit;
}

}  // namespace

Suggestion RefusedSuggestion(std::string reason, bool againstCopy) {
    Suggestion suggestion;
    suggestion.reason = std::move(reason);
    suggestion.againstCopy = againstCopy;
    return suggestion;
}

Suggestion FoundSuggestion(double soundLate, double confidence, int events, double driftPercent,
                           bool againstCopy, const MeasuredSpan& span) {
    Suggestion suggestion;
    suggestion.found = true;
    suggestion.confidence = std::clamp(roundedTo(confidence, 0.01), 0.0, 1.0);
    suggestion.events = events;
    suggestion.againstCopy = againstCopy;
    // Within half a frame all along, the picture cannot show the difference.
    const double halfFrame = span.frameSeconds / 2;
    const bool offsetSeen = std::abs(soundLate) >= halfFrame;
    // The drift's total over the span: 0.1 % over 600 s is 0.6 s, well past the 0.02 s of half a
    // 0.04 s frame.
    const bool driftSeen = std::abs(driftPercent / 100 * span.seconds) >= halfFrame;
    // The offset is kept whenever drift is seen, even below half a frame, so a stretch still
    // starts from the measured point.
    suggestion.soundLate = offsetSeen || driftSeen ? soundLate : 0;
    suggestion.driftPercent = driftSeen ? roundedTo(driftPercent, 0.001) : 0;
    return suggestion;
}

bool NothingToFix(const Suggestion& suggestion) {
    return suggestion.found && suggestion.soundLate == 0 && suggestion.driftPercent == 0;
}

bool HasDrift(const Suggestion& suggestion) {
    // Matches the three-decimal rounding in FoundSuggestion, so any drift kept there counts here.
    return std::abs(suggestion.driftPercent) >= 0.001;
}

double DriftTempoPercent(double driftPercent) {
    // A drift of 0.1 % gives a tempo of 100.1 %; -4.3 gives 95.7.
    return 100 * (1 + driftPercent / 100);
}

CorrectionSettings SettingsForSuggestion(const Suggestion& suggestion, bool stretch,
                                         bool wholePercents) {
    CorrectionSettings settings;
    double shift = -suggestion.soundLate;  // the sound moves against its lateness
    if (stretch) {
        const double tempo = DriftTempoPercent(suggestion.driftPercent);
        settings.tempoPercent =
            ClampedPercent(wholePercents ? std::round(tempo) : roundedTo(tempo, 0.001));
        // The job delays the sound after its tempo, and the picture before: at the new tempo
        // the lateness at the start shrinks with the sound.
        shift = shift * 100 / settings.tempoPercent;
    }
    // Rounded only after the tempo scaling: a 0.5 s lateness at 100.1 % gives -0.4995, applied as
    // -0.50.
    ApplySoundShift(roundedTo(shift, 0.01), settings);
    return settings;
}

std::string SuggestionWords(const Suggestion& suggestion) {
    if (!suggestion.found) {
        return suggestion.reason;
    }
    if (NothingToFix(suggestion)) {
        return kNothingToFixText;
    }
    const double late = std::abs(suggestion.soundLate);
    std::string words;
    // Under 0.005 s rounds to zero hundredths, so it reads as in step even when a drift follows.
    if (std::lround(late * 100) == 0) {
        words = "Sound and picture are in step";
    } else {
        CorrectionSettings shown;
        // The delay is written by the settings' own text, so the words match the delay the
        // settings show.
        ApplySoundShift(roundedTo(late, 0.01), shown);
        words = "The sound comes " + shown.selectedDelayText() + " s too " +
                (suggestion.soundLate > 0 ? "late" : "early");
    }
    // Confidence 0.75 and up is high, 0.5 up to 0.75 is medium, anything lower is low.
    const char* level = suggestion.confidence >= 0.75  ? "high"
                        : suggestion.confidence >= 0.5 ? "medium"
                                                       : "low";
    const bool one = suggestion.events == 1;
    const char* agreeing = suggestion.againstCopy ? (one ? " stretch agrees" : " stretches agree")
                                                  : (one ? " moment agrees" : " moments agree");
    words +=
        std::string("; confidence ") + level + ", " + std::to_string(suggestion.events) + agreeing;
    if (HasDrift(suggestion)) {
        words += std::string("; the sound falls ") +
                 (suggestion.driftPercent > 0 ? "further behind" : "further ahead") + " by " +
                 WriteDecimal(std::abs(suggestion.driftPercent)) + " % of the time gone by";
    }
    return words;
}

}  // namespace orvanta
