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
        const bool explained =
            outcome.verdict == JobVerdict::Failed && !request.missingTrack.empty();
        return {outcome.verdict, explained ? request.missingTrack : outcome.failureText};
    }
    if (const std::optional<std::string> failure = request.output.commit()) {
        const std::string target = request.output.targetPath();
        return {JobVerdict::Failed, "The corrected video could not replace \"" + target + "\" (" +
                                        *failure + "); it is kept as \"" + request.output.keep() +
                                        "\"."};
    }
    return {JobVerdict::Succeeded, {}};
}

std::string MissingTrackText(const Tffinfo& info) {
    if (!info.HasAudio) {
        return "This video has no sound track to shift.";
    }
    if (!info.HasVideo) {
        return "This video has no picture to shift.";
    }
    return {};
}

double JobTotalSeconds(bool testFix, const std::string& duration) {
    return testFix ? kTestFixSeconds : TimeCodeToSeconds(duration);
}

std::string JobFailureMessage(const std::string& sourcePath, const std::string& failureText) {
    return "### " + sourcePath + " ### \n" + failureText;
}

}  // namespace orvanta
