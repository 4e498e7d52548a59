#include "job/correction_job.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "job/container_ending.h"
#include "job/job_command.h"
#include "job/track_job.h"
#include "media/list_content.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "platform/path_bytes.h"

namespace orvanta {

namespace {

// Below this share of its expected length an output is reported as short.
constexpr double kShortOutputShare = 0.95;

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

struct ReadBack {
    // Why the finished output cannot stand in for the target, or empty when it can.
    std::string problem;
    // The output's length as it says itself, 0 when it does not say.
    double seconds = 0;
};

bool diskLooksFull(const std::string& path, const std::string& encoderWords) {
    std::error_code error;
    const std::filesystem::space_info space =
        std::filesystem::space(PathFromBytes(path).parent_path(), error);
    return LooksLikeAFullDisk(error ? std::numeric_limits<std::uintmax_t>::max() : space.available,
                              encoderWords);
}

// An encoder that says it succeeded may still have written nothing, or not all: ffmpeg ends
// with status 0 when a full disk kept it from closing the file. Its words on writing, and the
// container's own layout where it shows the close (MP4's index, Matroska's and AVI's sizes),
// are read on every job; they cost a few reads of the file's headers. An output whose layout
// shows it whole, and whose encoder described it with both tracks and reached the length
// expected, has said all a probe would; any other output is read back with a probe, whose
// length is the one the output really has.
ReadBack readBack(const std::string& path, const JobOutcome& outcome, double expectedSeconds,
                  const MessagePump& pump) {
    WrittenOutput facts;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(PathFromBytes(path), error);
    facts.wroteSomething = !error && size != 0;
    facts.writeError = outcome.outputWriteError;
    const ContainerEnding ending =
        facts.wroteSomething ? CheckContainerEnding(path) : ContainerEnding::Unknown;
    facts.cut = ending == ContainerEnding::Cut;
    const bool written = facts.wroteSomething && !facts.cut && facts.writeError.empty();
    if (written && ending == ContainerEnding::Whole && outcome.describedPictureAndSound &&
        outcome.lastProgressSeconds >= kShortOutputShare * expectedSeconds) {
        return {{}, outcome.lastProgressSeconds};
    }
    MediaInfo probed;
    facts.readsBack =
        written && ProbeMediaInfo(path, probed, pump).ok && probed.hasVideo && probed.hasAudio;
    facts.diskFull = !facts.readsBack && diskLooksFull(path, outcome.outputWriteError);
    return {ReadBackProblemText(facts),
            facts.readsBack ? ReadTimeCode(probed.duration).value_or(0.0) : 0.0};
}

// The request's facts that follow from its source: the total, what the source lacks, the output's
// expected length and the tracks it leaves out. Raises ConversionError for an unreadable duration.
void describeSource(JobRequest& request, const CorrectionSettings& settings, const MediaInfo& info,
                    const std::optional<std::string>& testFixStart) {
    const double duration = TimeCodeToSeconds(info.duration);
    const std::optional<double> testStart =
        testFixStart ? std::optional(TimeCodeToSeconds(*testFixStart)) : std::nullopt;
    request.totalSeconds = JobTotalSeconds(testFixStart.has_value(), info.duration);
    request.missingTrack = MissingTrackText(info);
    request.expectedSeconds = ExpectedOutputSeconds(settings, duration, testStart);
    request.expectedIsSourceLength = !testStart && request.expectedSeconds == duration;
    request.successNote = settings.soundTracks.empty() ? LeftOutTracksText(settings, info)
                                                       : TrackJobResultText(settings, info);
}

JobResult declined(SafeOutput& output) {
    output.discard();
    JobResult result;
    result.sourceDeclined = true;
    return result;
}

}  // namespace

JobResult RunCorrectionJob(JobRequest request, const ProgressHook& onProgress,
                           const CancelQuery& shouldCancel, const MessagePump& pump) {
    const bool unprobed = static_cast<bool>(request.readSource);
    // Before anything opens it: a named pipe would hold the job for good, and the encoder's
    // readers would follow a list to the files it names, into the output.
    if (std::string problem = SourceFileProblem(request.sourcePath); !problem.empty()) {
        if (unprobed) {
            return declined(request.output);
        }
        request.output.discard();
        return {JobVerdict::Failed, std::move(problem)};
    }
    bool described = false;
    InputHook onInputDescribed;
    if (unprobed) {
        onInputDescribed = [&request, &described](const std::string& description) {
            described = true;
            return request.readSource(description, request) ? std::optional(request.totalSeconds)
                                                            : std::nullopt;
        };
    }
    const JobOutcome outcome = RunJob(request.commandLine, request.totalSeconds,
                                      {request.sourcePath, request.output.pendingPath()},
                                      onProgress, shouldCancel, pump, onInputDescribed);
    if (outcome.inputDeclined ||
        (unprobed && !described && outcome.verdict == JobVerdict::Failed)) {
        return declined(request.output);
    }
    if (outcome.verdict == JobVerdict::Failed && !outcome.outputWriteError.empty() &&
        outcome.containerRefusal.empty() && request.missingTrack.empty()) {
        // The encoder's last words would be "Conversion failed!" or the trailer's failure.
        WrittenOutput facts;
        facts.writeError = outcome.outputWriteError;
        facts.diskFull = diskLooksFull(request.output.pendingPath(), outcome.outputWriteError);
        request.output.discard();
        return {JobVerdict::Failed, ReadBackProblemText(facts)};
    }
    if (outcome.verdict != JobVerdict::Succeeded) {
        request.output.discard();
        const bool explained =
            outcome.verdict == JobVerdict::Failed && !request.missingTrack.empty();
        if (!explained && !outcome.containerRefusal.empty()) {
            // The encoder's last words would be "Error initializing output stream 0:1 --".
            return {outcome.verdict,
                    ContainerRefusalText(request.output.targetPath(), outcome.containerRefusal)};
        }
        return {outcome.verdict, explained ? request.missingTrack : outcome.failureText};
    }
    ReadBack written =
        readBack(request.output.pendingPath(), outcome, request.expectedSeconds, pump);
    // The length is the one the output has: the encoder's last progress time can stand far from
    // it when streams are copied. An output that does not say its length is not judged by it.
    if (written.problem.empty() && written.seconds > 0) {
        written.problem = ShortOutputText(written.seconds, request.expectedSeconds,
                                          request.expectedIsSourceLength);
    }
    if (!written.problem.empty()) {
        request.output.discard();
        return {JobVerdict::Failed, std::move(written.problem)};
    }
    if (const std::optional<std::string> failure = request.output.commit()) {
        const std::string target = request.output.targetPath();
        return {JobVerdict::Failed, "The corrected video could not replace \"" + target + "\" (" +
                                        *failure + "); it is kept as \"" + request.output.keep() +
                                        "\"."};
    }
    std::string notice = SuccessNotice(outcome.reportedError);
    if (!request.successNote.empty()) {
        notice += (notice.empty() ? "" : "\n") + request.successNote;
    }
    return {JobVerdict::Succeeded, {}, std::move(notice)};
}

JobRequest PrepareJob(const CorrectionSettings& settings, const MediaInfo& info,
                      const std::optional<std::string>& testFixStart, SafeOutput output,
                      const std::string& encoderPath) {
    CommandLine line = BuildJobCommandLine(settings, info, output.pendingPath(), testFixStart,
                                           encoderPath, OutputFile::ReservedEmpty);
    JobRequest request{std::move(line), 0, info.fileName, std::move(output)};
    describeSource(request, settings, info, testFixStart);
    return request;
}

JobRequest PrepareCopyJobBeforeProbe(const CorrectionSettings& settings,
                                     const std::string& sourcePath, SafeOutput output,
                                     const std::string& encoderPath) {
    MediaInfo unprobed;
    unprobed.fileName = sourcePath;
    CommandLine line = BuildJobCommandLine(settings, unprobed, output.pendingPath(), std::nullopt,
                                           encoderPath, OutputFile::ReservedEmpty);
    JobRequest request{std::move(line), 0, sourcePath, std::move(output)};
    request.readSource = [settings, encoderPath](const std::string& description, JobRequest& job) {
        MediaInfo info;
        const bool passesProbe = ReadInputDescription(description, info).empty() &&
                                 ReadTimeCode(info.duration) && MissingTrackText(info).empty();
        info.fileName = job.sourcePath;
        // Whatever the probe would have told, the job running is the one it would have started.
        if (!passesProbe ||
            BuildJobCommandLine(settings, info, job.output.pendingPath(), std::nullopt, encoderPath,
                                OutputFile::ReservedEmpty)
                    .text() != job.commandLine.text()) {
            return false;
        }
        describeSource(job, settings, info, std::nullopt);
        return true;
    };
    return request;
}

double ExpectedOutputSeconds(const CorrectionSettings& settings, double durationSeconds,
                             std::optional<double> testStartSeconds) {
    const double span = std::max(0.0, durationSeconds - testStartSeconds.value_or(0.0));
    const double slower = std::min(settings.tempoPercent, settings.motionPercent);
    const double length = slower > 0 ? span * 100.0 / slower : span;
    return testStartSeconds ? std::min(length, kTestFixSeconds) : length;
}

std::string ShortOutputText(double outputSeconds, double expectedSeconds,
                            bool expectedIsSourceLength) {
    if (expectedSeconds <= 0 || outputSeconds >= kShortOutputShare * expectedSeconds) {
        return {};
    }
    const std::string expected = expectedIsSourceLength
                                     ? "the source " + seconds(expectedSeconds)
                                     : seconds(expectedSeconds) + " were expected";
    return "The output is " + seconds(outputSeconds) + " long, " + expected +
           ": the source may be damaged, or it changed while it was read.";
}

std::string SuccessNotice(const std::string& reportedError) {
    if (reportedError.empty()) {
        return {};
    }
    return "The encoder reported errors decoding the source (" + reportedError +
           "): the output may show them.";
}

std::string LeftOutTracksText(const CorrectionSettings& settings, const MediaInfo& info) {
    if (settings.copyVideo) {
        return {};
    }
    std::vector<std::string> leftOut;
    if (const int sound = info.audioTracks - 1; sound > 0) {
        leftOut.push_back(sound == 1 ? "other sound track"
                                     : std::to_string(sound) + " other sound tracks");
    }
    if (const int subtitles = info.subtitleTracks; subtitles > 0) {
        leftOut.push_back(subtitles == 1 ? "subtitle track"
                                         : std::to_string(subtitles) + " subtitle tracks");
    }
    if (leftOut.empty()) {
        return {};
    }
    const bool one =
        leftOut.size() == 1 && !std::isdigit(static_cast<unsigned char>(leftOut[0][0]));
    std::string words = "The source's " + leftOut[0];
    if (leftOut.size() > 1) {
        words += " and " + leftOut[1];
    }
    return words + (one ? " is" : " are") +
           " left out: the output keeps the first sound track only. Copying the picture "
           "(\"Copy the picture (no re-encode)\", or --copy-video) keeps every track.";
}

bool LooksLikeAFullDisk(std::uintmax_t availableBytes, const std::string& reportedError) {
    constexpr std::uintmax_t kNearlyFull = std::uintmax_t{1} << 20;
    std::string lower = reportedError;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return availableBytes < kNearlyFull || lower.find("no space left") != std::string::npos;
}

std::string ReadBackProblemText(const WrittenOutput& output) {
    if (output.wroteSomething && output.readsBack && !output.cut && output.writeError.empty()) {
        return {};
    }
    if (output.diskFull) {
        return "The disk is full: the corrected video could not be written whole.";
    }
    if (!output.writeError.empty()) {
        return "The corrected video could not be written whole: " + output.writeError;
    }
    if (!output.wroteSomething) {
        return "The encoder ended without writing the corrected video.";
    }
    if (output.cut) {
        return "The encoder did not finish the corrected video's file: it is not whole.";
    }
    return "The encoder's output cannot be read back as a video with sound.";
}

std::string MissingTrackText(const MediaInfo& info) {
    if (!info.hasAudio) {
        return kNoSoundText;
    }
    if (!info.hasVideo) {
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
