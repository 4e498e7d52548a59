#pragma once

#include <string>

namespace orvanta {

// A sound declared at `StretchedRate(speed)` Hz and resampled to kStretchScale, then declared at
// its own rate again, plays `speed` times as fast with every sample kept in place: one
// resampling, and a speed right to a part in 10^9 (no rate near 48000 alone gets closer than
// 10 ppm, 36 ms an hour). Made for sounds at 48 kHz: the scale is ten thousand times that.
inline constexpr long long kStretchScale = 480'000'000;
long long StretchedRate(double speed);

// Below this a speed counts as the sound's own.
inline constexpr double kLeastSpeedChange = 1e-9;

// The speed a chain for `speed` really plays at: StretchedRate's rounding of it, or exactly 1
// where it is within kLeastSpeedChange of 1 (or no speed).
double ExactSpeed(double speed);

// The filters that play a sound at `rate` Hz `speed` times as fast, each one led by a comma:
//
//   ,asetrate=480069600,aresample=480000000,asetrate=48000
//
// empty where ExactSpeed(speed) is 1.
std::string ExactSpeedChain(double speed, int rate);

}  // namespace orvanta
