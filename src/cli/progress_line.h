#pragma once

#include <optional>
#include <string>

#include "job/progress_estimate.h"

namespace orvanta::cli {

// What the user is shown of a running job.
struct ProgressView {
    int percent = 0;                         // the gauge, 0..100
    std::string timeText;                    // the encoder's time, "00:00:25.20"
    double elapsedSeconds = 0;               // since the job started
    std::optional<double> remainingSeconds;  // unknown until the encoder has made progress
};

// One terminal line, redrawn in place:
//  " 42% [############                ] 00:00:25.20  elapsed 0:12  left 0:16"
std::string ProgressBarLine(const ProgressView& view);

// One plain line for a log: "42% 00:00:25.20 elapsed 0:12 left 0:16"
std::string ProgressPlainLine(const ProgressView& view);

}  // namespace orvanta::cli
