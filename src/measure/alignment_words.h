#pragma once

#include <string>

#include "measure/sound_alignment.h"

namespace orvanta {

// A recording's measurement in words: "The recording starts 12.345 s before the video and runs
// 0.0145 % fast; confidence high, 17 of 18 windows agree.", or the reason there is none.
std::string AlignmentWords(const SoundAlignment& alignment);

// The number with exactly `places` decimals and "." as the decimal point: 12.345, -0.0145.
std::string FixedDecimals(double value, int places);

}  // namespace orvanta
