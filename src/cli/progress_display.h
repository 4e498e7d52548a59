#pragma once

#include <chrono>
#include <cstdio>
#include <optional>

#include "job/progress_reader.h"

namespace orvanta::cli {

// Shows a running job on standard error: a bar redrawn in place on a terminal, else a plain line
// about once a second, so logs stay short.
class ProgressDisplay {
public:
    // `totalSeconds` is the job's total, 0 for the total its readings carry.
    ProgressDisplay(std::FILE* stream, double totalSeconds);

    void show(const JobProgress& progress);
    // Ends the display: a log gets the last reading if it was skipped, a job that `completed`
    // ends at 100 % (a copying encoder's time can stop short of its total), a terminal's bar
    // line is closed, so what follows starts on a fresh line.
    void finish(bool completed = false);

private:
    void draw(const JobProgress& progress);

    std::FILE* stream_;
    const double totalSeconds_;
    const bool terminal_;
    const std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastShown_;
    bool shownAny_ = false;
    std::optional<JobProgress> skipped_;  // the latest reading not drawn yet
    std::optional<JobProgress> latest_;   // the latest reading, drawn or not
};

}  // namespace orvanta::cli
