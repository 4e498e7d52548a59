#pragma once

#include <string>

#include "job/correction_settings.h"

namespace orvanta::testing {

// Settings with a delay mode, the text of its delay, and the two stretches.
inline CorrectionSettings SettingsOf(DelayMode mode, const std::string& delay, double tempo = 100,
                                     double speed = 100) {
    CorrectionSettings settings;
    settings.delayMode = mode;
    (mode == DelayMode::DelayAudio ? settings.audioDelayText : settings.videoDelayText) = delay;
    settings.tempoPercent = tempo;
    settings.motionPercent = speed;
    return settings;
}

}  // namespace orvanta::testing
