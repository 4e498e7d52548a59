/*
 * Converts between the delay controls and one signed shift in seconds: SoundShift reads the
 * selected delay text and signs it by the delay mode, NudgedShift steps a shift on whole
 * milliseconds, ApplySoundShift writes a shift back as a mode and the matching delay text, and
 * SoundShiftWords puts it in words.
 */
#include "job/sound_shift.h"

#include <algorithm>
#include <cmath>

#include "job/delay_text.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

constexpr double kMaxShiftSeconds = 120;

long long wholeMilliseconds(double seconds) {
    return std::llround(seconds * 1000);
}

}  // namespace

double DelaySeconds(const CorrectionSettings& settings) {
    return ReadDecimal(DelayExitText(settings.selectedDelayText())).value_or(0.0);
}

double SoundShift(const CorrectionSettings& settings) {
    const double delay = DelaySeconds(settings);
    return settings.delayMode == DelayMode::DelayAudio ? delay : -delay;
}

double NudgedShift(double shift, double step) {
    const double limit = kMaxShiftSeconds * 1000;
    // Rounding before clamping keeps the result on a whole millisecond: 0.4 + 0.1 gives 500, so
    // 0.5 s; 119.95 + 0.1 gives 120050, clamped to 120 s.
    return std::clamp<double>(wholeMilliseconds(shift + step), -limit, limit) / 1000.0;
}

void ApplySoundShift(double shift, CorrectionSettings& settings) {
    if (shift > 0) {
        settings.delayMode = DelayMode::DelayAudio;
    } else if (shift < 0) {
        settings.delayMode = DelayMode::DelayVideo;
    }
    // At zero the mode stays as it was and its own delay text is written for 0.
    const std::string text = DelayText(std::abs(shift));
    (settings.delayMode == DelayMode::DelayAudio ? settings.audioDelayText
                                                 : settings.videoDelayText) = text;
}

std::string SoundShiftWords(double shift) {
    const long long size = std::abs(wholeMilliseconds(shift));
    // Under 5 ms once rounded counts as no shift: 0.004 s gives 4.
    if (size < 5) {
        return "Sound as in the file";
    }
    return "Sound " + WriteMillisecondsAsSeconds(size, false) + " s " +
           (shift > 0 ? "later" : "earlier") + " than in the file";
}

}  // namespace orvanta
