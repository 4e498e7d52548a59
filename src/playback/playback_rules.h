#pragma once

#include <string>

#include "job/correction_settings.h"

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
};

PlaybackCorrection PlaybackFor(const CorrectionSettings& settings);

// The selected delay in seconds, as the job reads it: 0 for a text that holds no number.
double DelaySeconds(const CorrectionSettings& settings);

// The correction as one signed number: how many seconds later than in the file the sound plays
// against the picture. "Delay Audio 0.4" is +0.4, "Delay Video 0.4" is -0.4.
double SoundShift(const CorrectionSettings& settings);

// A shift moved by `step` seconds, kept to whole milliseconds and to the delay's 120 s either way.
double NudgedShift(double shift, double step);

// The settings that give `shift`: its side picks the delay mode (at zero `current` stays) and its
// size becomes the selected delay's text, written as the delay edits keep it ("0.40", "1.125").
void ApplySoundShift(double shift, CorrectionSettings& settings);

// The shift in plain words: "Sound 0.40 s earlier than in the file", "... later ...", or "Sound as
// in the file" at zero.
std::string SoundShiftWords(double shift);

}  // namespace orvanta
