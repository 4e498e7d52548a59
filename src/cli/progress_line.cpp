/*
 * Turns a ProgressView into one line of text: a fixed-width bar for a terminal or a plain line for
 * a log. Both clamp the gauge to 0..100 and show "?" for the time left until it is known.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <cstdio>

namespace orvanta::cli {

namespace {

constexpr int kBarWidth = 28;

std::string remainingText(const ProgressView& view) {
    return view.remainingSeconds ? ClockText(*view.remainingSeconds) : std::string("?");
}

}  // namespace

std::string ProgressBarLine(const ProgressView& view) {
    const int percent = std::clamp(view.percent, 0, 100);
    // Rounded down: 42 % fills 42 * 28 / 100 = 11 of the 28 places.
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
