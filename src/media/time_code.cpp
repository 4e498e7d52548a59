#include "media/time_code.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include "text/number_text.h"

namespace orvanta {

std::optional<double> ReadTimeCode(std::string_view timeCode) {
    // The hours end at the first ":" and the minutes at the next; whatever follows, further ":"
    // included, is the seconds. A missing ":" leaves a field empty, which reads as no number.
    const std::size_t firstColon = timeCode.find(':');
    const std::string_view hours =
        timeCode.substr(0, firstColon == std::string_view::npos ? 0 : firstColon);
    const std::string_view rest =
        firstColon == std::string_view::npos ? std::string_view() : timeCode.substr(firstColon + 1);
    const std::size_t secondColon = rest.find(':');
    const std::string_view minutes =
        rest.substr(0, secondColon == std::string_view::npos ? 0 : secondColon);
    const std::string_view seconds =
        secondColon == std::string_view::npos ? std::string_view() : rest.substr(secondColon + 1);

    const std::optional<double> h = ReadPlainDecimal(hours);
    const std::optional<double> m = ReadPlainDecimal(minutes);
    const std::optional<double> s = ReadPlainDecimal(seconds);
    if (!h || !m || !s) {
        return std::nullopt;
    }
    const double total = *h * 60 * 60 + *m * 60 + *s;
    return std::isfinite(total) ? std::optional(total) : std::nullopt;
}

double TimeCodeToSeconds(std::string_view timeCode) {
    const std::optional<double> seconds = ReadTimeCode(timeCode);
    if (!seconds) {
        throw ConversionError("'" + std::string(timeCode) + "' is not a valid time code");
    }
    return *seconds;
}

int SliderMaximum(std::string_view duration) {
    const double hundredths = std::nearbyint(TimeCodeToSeconds(duration) * 100);
    return static_cast<int>(std::clamp<double>(hundredths, 0, INT_MAX));
}

std::string SecondsToTimeCode(double seconds) {
    // Whole hundredths, rounded half to even, so that 59.999 carries into the next minute instead
    // of printing 60.00 seconds.
    const long long hundredths = std::max(0LL, std::llrint(seconds * 100));
    const long long totalSeconds = hundredths / 100;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", totalSeconds / 3600,
                  totalSeconds / 60 % 60, totalSeconds % 60, hundredths % 100);
    return text;
}

}  // namespace orvanta
