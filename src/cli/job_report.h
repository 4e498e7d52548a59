#pragma once

#include <optional>
#include <string>

#include "job/correction_job.h"

namespace orvanta::cli {

// Runs a job with the progress bar on the error stream and says how it ended, naming the source as
// the user typed it. Returns the status to exit with, or nothing when a job started before its
// source was probed declined the source (JobResult::sourceDeclined): nothing is said or written.
std::optional<int> RunJobAndReport(JobRequest request, const std::string& typedSource);

}  // namespace orvanta::cli
