#include "job/correction_job.h"

#include <optional>
#include <utility>

#include "media/time_code.h"

namespace orvanta {

JobResult RunCorrectionJob(JobRequest request, const ProgressHook& onProgress,
                           const CancelQuery& shouldCancel, const MessagePump& pump) {
    const JobOutcome outcome =
        RunJob(request.commandLine, request.totalSeconds, onProgress, shouldCancel, pump);
    if (outcome.verdict != JobVerdict::Succeeded) {
        request.output.discard();
        return {outcome.verdict, outcome.failureText};
    }
    if (const std::optional<std::string> failure = request.output.commit()) {
        const std::string target = request.output.targetPath();
        return {JobVerdict::Failed, "The corrected video could not replace \"" + target + "\" (" +
                                        *failure + "); it is kept as \"" + request.output.keep() +
                                        "\"."};
    }
    return {JobVerdict::Succeeded, {}};
}

double JobTotalSeconds(bool testFix, const std::string& duration) {
    return testFix ? kTestFixSeconds : TimeCodeToSeconds(duration);
}

std::string JobFailureMessage(const std::string& sourcePath, const std::string& failureText) {
    return "### " + sourcePath + " ### \n" + failureText;
}

}  // namespace orvanta
