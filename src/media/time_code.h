#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// "hours:minutes:seconds" as the encoder prints it (00:01:23.45, or 1:2:3) to seconds. Each field
// is a decimal number with "." as the point; nothing for a malformed text.
std::optional<double> ReadTimeCode(std::string_view timeCode);

// The same for a text that must be a time code: a malformed one raises ConversionError.
double TimeCodeToSeconds(std::string_view timeCode);

// The position slider's maximum for a source of this duration: its length in hundredths of a
// second, rounded half to even and held to what an int holds. Raises ConversionError as above.
int SliderMaximum(std::string_view duration);

// Seconds (not negative, whole hundredths) to the HH:MM:SS.hh text the encoder reads after "-ss".
// Hours take more than two digits from 100 hours on.
std::string SecondsToTimeCode(double seconds);

}  // namespace orvanta
