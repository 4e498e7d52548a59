#pragma once

#include <optional>
#include <string>

namespace orvanta {

// The time left when `done` (0..1) of the job took `elapsedSeconds`; nothing before any progress.
std::optional<double> RemainingSeconds(double done, double elapsedSeconds);

// "0:07", "12:40", "1:02:03": a duration as a clock shows it, whole seconds.
std::string ClockText(double seconds);

// What a running job's window shows beside the encoder's time: the output's expected length and
// the time left at the pace so far,
//
//   "of 00:01:22.00, 0:16 left"
//
// only the length while the encoder has written nothing yet, and nothing without a length.
std::string JobTimesText(double encoderSeconds, double expectedSeconds, double elapsedSeconds);

}  // namespace orvanta
