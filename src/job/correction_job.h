#pragma once

#include <functional>
#include <string>

#include "encoder/command_line.h"
#include "encoder/run_encoder.h"
#include "job/job_run.h"
#include "job/progress_reader.h"
#include "job/safe_output.h"
#include "media/media_info.h"

namespace orvanta {

// The length of a one-minute test, and so its total.
inline constexpr double kTestFixSeconds = 60.0;

// Everything one correction job needs, handed over whole by a front end.
struct JobRequest {
    CommandLine commandLine;  // writes into output.pendingPath()
    double totalSeconds = 0;  // what the gauge's 100 stands for
    std::string sourcePath;   // named in the failure message
    SafeOutput output;        // the temporary output and the target it is to replace
    // Said instead of the encoder's words when the job fails: what the source lacks, from
    // MissingTrackText; empty when it lacks nothing.
    std::string missingTrack = {};
};

struct JobResult {
    JobVerdict verdict = JobVerdict::Failed;
    // For a failure: the message's second line (the marker, the runner's code, the encoder's last
    // line, or why the finished output could not take the target's place).
    std::string failureText;
};

using ProgressHook = std::function<void(const JobProgress&)>;

// Runs the job to its verdict. Only a successful job's output replaces the target; when that move
// fails the job fails and the output is kept, under a name the failure text gives. A failed or
// cancelled job leaves nothing behind and an existing target untouched.
JobResult RunCorrectionJob(JobRequest request, const ProgressHook& onProgress,
                           const CancelQuery& shouldCancel, const MessagePump& pump = {});

// "This video has no sound track to shift." when the probe saw no sound, "This video has no
// picture to shift." when it saw no picture, else empty: a job on such a source cannot succeed,
// and the encoder's own words would not say why.
std::string MissingTrackText(const Tffinfo& info);

// The job's total: a minute for a test, the source's duration (a time code) otherwise. Raises
// ConversionError for a duration that is no time code.
double JobTotalSeconds(bool testFix, const std::string& duration);

// What the user is told of a failed job: "### " source " ### ", a line break, the failure text.
std::string JobFailureMessage(const std::string& sourcePath, const std::string& failureText);

}  // namespace orvanta
