#pragma once

#include <string>

#include "measure/added_sound_alignment.h"

namespace orvanta {

// The alignment in words, for example
//
//   The other sound plays 4.167 % faster than the video's (25 frames a second for 24).
//   Video 0.000 s to 52.800 s: the other's 0.000 s to 50.688 s; 11 windows agree.
//   Video 60.800 s to 120.000 s: the other's 50.688 s to 107.520 s; 12 windows agree.
//   The other lacks the video's 52.800 s to 60.800 s: the added sound is silent there.
//   229 of 229 windows agree.
//
// and the reason alone where there is none.
std::string AddedSoundWords(const AddedSoundAlignment& alignment);

// A speed as a film's frame rates name it, "25 frames a second for 24", where it lies within
// kSpeedNameTolerance of one; else empty.
inline constexpr double kSpeedNameTolerance = 1e-4;  // a clock's drift is finer than a rate change
std::string SpeedName(double speed);

}  // namespace orvanta
