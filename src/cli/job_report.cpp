/*
 * Runs a prepared correction job with a progress display on standard error, then turns its result
 * into an exit status and the lines that explain it. The display is finished before any verdict
 * text is printed.
 */
#include "cli/job_report.h"

#include <cstdio>
#include <utility>

#include "cli/exit_status.h"
#include "cli/progress_display.h"
#include "job/job_messages.h"
#include "platform/stop_signals.h"

namespace orvanta::cli {

std::optional<int> RunJobAndReport(JobRequest request, const std::string& typedSource) {
    ProgressDisplay display(stderr, request.totalSeconds);
    const JobResult result = RunCorrectionJob(
        std::move(request), [&display](const JobProgress& progress) { display.show(progress); },
        [] { return StopRequested(); });
    display.finish(result.verdict == JobVerdict::Succeeded);
    // When a job started before probing declines its source, the caller goes on to probe instead,
    // so nothing is said here.
    if (result.sourceDeclined) {
        return std::nullopt;
    }
    switch (result.verdict) {
        case JobVerdict::Succeeded:
            std::printf("%s\n", kJobSucceededText);
            if (!result.notice.empty()) {
                std::printf("%s\n", result.notice.c_str());
            }
            return kSuccess;
        case JobVerdict::Cancelled:
            std::fprintf(stderr, "orvanta-cli: cancelled; nothing was written\n");
            return kCancelled;
        case JobVerdict::Failed:
            break;
    }
    std::fprintf(stderr, "%s\n", JobFailureMessage(typedSource, result.failureText).c_str());
    return kJobFailed;
}

}  // namespace orvanta::cli
