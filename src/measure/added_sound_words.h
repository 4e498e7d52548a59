#pragma once

#include <string>

#include "measure/added_sound_alignment.h"

namespace orvanta {

// The alignment in words, for example
//
//   The other sound plays 4.167 % faster than the video's (25 frames a second for 24).
//   Video 0.000 s to 300.040 s: the other's -2.880 s to 285.158 s; 118 windows agree.
//   Video 342.040 s to 900.011 s: the other's 285.158 s to 820.810 s; 119 windows agree.
//   The other lacks the video's 300.040 s to 342.040 s: the added sound is silent there.
//   237 of 237 windows agree.
//
// and the reason alone where there is none.
std::string AddedSoundWords(const AddedSoundAlignment& alignment);

// A speed as a film's frame rates name it, "25 frames a second for 24", where it lies within
// kSpeedNameTolerance of one; else empty.
inline constexpr double kSpeedNameTolerance = 1e-4;  // a clock's drift is finer than a rate change
std::string SpeedName(double speed);

}  // namespace orvanta
