#pragma once

#include <string>

#include "job/correction_settings.h"
#include "job/sound_replacement.h"

namespace orvanta {

// A correction as the player applies it: the job's delay, tempo and speed in a player's terms.
// The player's clock runs on the picture as the job writes it without its delay: a picture frame
// at source time s plays at s * pictureScale. The sound follows the tempo filter and is then held
// back by soundDelay (ahead of the picture when negative), so sound and picture meet exactly where
// the job's output puts them together.
struct PlaybackCorrection {
    double soundDelay = 0;      // seconds; the player's "audio-delay"
    std::string soundFilter;    // "atempo=1.25", or empty
    std::string pictureFilter;  // "setpts=0.8*PTS", or empty
    double pictureScale = 1;    // player seconds per second of the source's picture: 100 / speed
    std::string soundFile;      // another recording played in place of the file's own sound
};

PlaybackCorrection PlaybackFor(const CorrectionSettings& settings);

// The video as the sound replacement would write it: the recording as its sound, played faster
// or slower by its drift and held back so that its time `recordingOffset` falls on the video's
// start.
PlaybackCorrection PlaybackWithRecording(const SoundReplacement& replacement);

}  // namespace orvanta
