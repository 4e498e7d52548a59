#include "job/correction_job.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "job/job_command.h"
#include "media/probe.h"
#include "media/time_code.h"

namespace orvanta {

namespace {

// Below this share of its expected length an output is reported as short.
constexpr double kShortOutputShare = 0.95;

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

// Why the finished output cannot stand in for the target, or empty when it can: the job always
// writes a picture and a sound track, and an encoder that says it succeeded may still have
// written nothing of them. An encoder that ended well after describing the output it wrote with
// both has said so itself; only an output it did not describe is read back with a probe.
std::string unusableOutputProblem(const std::string& path, bool describedPictureAndSound,
                                  const MessagePump& pump) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0) {
        return "The encoder ended without writing the corrected video.";
    }
    if (describedPictureAndSound) {
        return {};
    }
    Tffinfo written;
    if (!ProbeMediaInfo(path, written, pump).ok || !written.HasVideo || !written.HasAudio) {
        return "The encoder's output cannot be read back as a video with sound.";
    }
    return {};
}

}  // namespace

JobResult RunCorrectionJob(JobRequest request, const ProgressHook& onProgress,
                           const CancelQuery& shouldCancel, const MessagePump& pump) {
    const JobOutcome outcome =
        RunJob(request.commandLine, request.totalSeconds,
               {request.sourcePath, request.output.pendingPath()}, onProgress, shouldCancel, pump);
    if (outcome.verdict != JobVerdict::Succeeded) {
        request.output.discard();
        const bool explained =
            outcome.verdict == JobVerdict::Failed && !request.missingTrack.empty();
        return {outcome.verdict, explained ? request.missingTrack : outcome.failureText};
    }
    if (std::string problem = unusableOutputProblem(request.output.pendingPath(),
                                                    outcome.describedPictureAndSound, pump);
        !problem.empty()) {
        request.output.discard();
        return {JobVerdict::Failed, std::move(problem)};
    }
    if (const std::optional<std::string> failure = request.output.commit()) {
        const std::string target = request.output.targetPath();
        return {JobVerdict::Failed, "The corrected video could not replace \"" + target + "\" (" +
                                        *failure + "); it is kept as \"" + request.output.keep() +
                                        "\"."};
    }
    return {JobVerdict::Succeeded,
            {},
            SuccessNotice(outcome.lastProgressSeconds, request.expectedSeconds,
                          request.expectedIsSourceLength, outcome.reportedError)};
}

JobRequest PrepareJob(const CorrectionSettings& settings, const Tffinfo& info,
                      const std::optional<std::string>& testFixStart, SafeOutput output,
                      const std::string& encoderPath) {
    CommandLine line =
        BuildJobCommandLine(settings, info, output.pendingPath(), testFixStart, encoderPath);
    const double duration = TimeCodeToSeconds(info.Duration);
    const std::optional<double> testStart =
        testFixStart ? std::optional(TimeCodeToSeconds(*testFixStart)) : std::nullopt;
    JobRequest request{
        std::move(line),        JobTotalSeconds(testFixStart.has_value(), info.Duration),
        info.FileName,          std::move(output),
        MissingTrackText(info), ExpectedOutputSeconds(settings, duration, testStart)};
    request.expectedIsSourceLength = !testStart && request.expectedSeconds == duration;
    return request;
}

double ExpectedOutputSeconds(const CorrectionSettings& settings, double durationSeconds,
                             std::optional<double> testStartSeconds) {
    const double span = std::max(0.0, durationSeconds - testStartSeconds.value_or(0.0));
    const double slower = std::min(settings.tempoPercent, settings.motionPercent);
    const double length = slower > 0 ? span * 100.0 / slower : span;
    return testStartSeconds ? std::min(length, kTestFixSeconds) : length;
}

std::string SuccessNotice(double outputSeconds, double expectedSeconds, bool expectedIsSourceLength,
                          const std::string& reportedError) {
    if (expectedSeconds > 0 && outputSeconds < kShortOutputShare * expectedSeconds) {
        const std::string expected = expectedIsSourceLength
                                         ? "the source " + seconds(expectedSeconds)
                                         : seconds(expectedSeconds) + " were expected";
        return "The output is " + seconds(outputSeconds) + " long, " + expected +
               ": the source may be damaged.";
    }
    if (!reportedError.empty()) {
        return "The encoder reported errors decoding the source (" + reportedError +
               "): the output may show them.";
    }
    return {};
}

std::string MissingTrackText(const Tffinfo& info) {
    if (!info.HasAudio) {
        return kNoSoundText;
    }
    if (!info.HasVideo) {
        return kNoPictureText;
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
