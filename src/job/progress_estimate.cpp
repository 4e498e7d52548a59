/*
 * Turns a job's progress into text. The share done and the time so far give the time left, which
 * is formatted as a clock and joined to the expected length.
 */
#include "job/progress_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/time_code.h"

namespace orvanta {

std::optional<double> RemainingSeconds(double done, double elapsedSeconds) {
    if (!(done > 0) || elapsedSeconds < 0) {
        return std::nullopt;
    }
    // Done is held to 1, so overshooting gives 0 left: 0.25 done after 30 s gives 30 * 0.75 / 0.25
    // = 90 s.
    return elapsedSeconds * (1 - std::min(done, 1.0)) / std::min(done, 1.0);
}

std::string ClockText(double seconds) {
    // Negative times show as 0:00, and 3725 s shows as 1:02:05.
    const long long whole = std::llround(std::max(seconds, 0.0));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

std::string JobTimesText(double encoderSeconds, double expectedSeconds, double elapsedSeconds) {
    if (!(expectedSeconds > 0)) {
        return {};
    }
    std::string text = "of " + SecondsToTimeCode(expectedSeconds);
    if (const std::optional<double> left =
            RemainingSeconds(encoderSeconds / expectedSeconds, elapsedSeconds)) {
        text += ", " + ClockText(*left) + " left";
    }
    return text;
}

}  // namespace orvanta
