#include "cli/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvanta::cli {

namespace {

constexpr int kBarWidth = 28;

std::string remainingText(const ProgressView& view) {
    return view.remainingSeconds ? ClockText(*view.remainingSeconds) : std::string("?");
}

}  // namespace

std::optional<double> RemainingSeconds(double done, double elapsedSeconds) {
    if (!(done > 0) || elapsedSeconds < 0) {
        return std::nullopt;
    }
    return elapsedSeconds * (1 - std::min(done, 1.0)) / std::min(done, 1.0);
}

std::string ClockText(double seconds) {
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

std::string ProgressBarLine(const ProgressView& view) {
    const int percent = std::clamp(view.percent, 0, 100);
    const int filled = percent * kBarWidth / 100;
    char head[8];
    std::snprintf(head, sizeof head, "%3d%% ", percent);
    return head + ("[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] ") +
           view.timeText + "  elapsed " + ClockText(view.elapsedSeconds) + "  left " +
           remainingText(view);
}

std::string ProgressPlainLine(const ProgressView& view) {
    return std::to_string(std::clamp(view.percent, 0, 100)) + "% " + view.timeText + " elapsed " +
           ClockText(view.elapsedSeconds) + " left " + remainingText(view);
}

}  // namespace orvanta::cli
