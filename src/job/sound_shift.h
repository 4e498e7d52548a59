#pragma once

#include <string>

#include "job/correction_settings.h"

namespace orvanta {

// The selected delay in seconds, as the job reads it: 0 for a text that holds no number.
double DelaySeconds(const CorrectionSettings& settings);

// The correction as one signed number: how many seconds later than in the file the sound plays
// against the picture. "Delay Audio 0.4" is +0.4, "Delay Video 0.4" is -0.4.
double SoundShift(const CorrectionSettings& settings);

// A shift moved by `step` seconds, kept to whole milliseconds and to the delay's 120 s either way.
double NudgedShift(double shift, double step);

// The settings that give `shift`: its side picks the delay mode (at zero the current one stays)
// and its size becomes the selected delay's text, written as the delay edits keep it ("0.40",
// "1.125").
void ApplySoundShift(double shift, CorrectionSettings& settings);

// The shift in plain words: "Sound 0.40 s earlier than in the file", "... later ...", or "Sound as
// in the file" at zero.
std::string SoundShiftWords(double shift);

}  // namespace orvanta
