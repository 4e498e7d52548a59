#include "playback/playback_rules.h"

#include "job/job_command.h"
#include "job/sound_shift.h"

namespace orvanta {

PlaybackCorrection PlaybackFor(const CorrectionSettings& settings) {
    // The job's output puts the sound of source time a at soundDelay + a * 100 / tempo and the
    // picture of source time p at (pictureDelay + p) * 100 / speed: the picture's delay is
    // stretched with it.
    const double delay = DelaySeconds(settings);
    const bool pictureDelayed = settings.delayMode == DelayMode::DelayVideo;
    PlaybackCorrection playback;
    if (settings.motionPercent > 0) {
        playback.pictureScale = 100.0 / settings.motionPercent;
    }
    playback.soundDelay = pictureDelayed ? -delay * playback.pictureScale : delay;
    playback.soundFilter = AudioTempoChain(settings.tempoPercent);
    playback.pictureFilter = VideoSpeedChain(settings.motionPercent);
    return playback;
}

}  // namespace orvanta
