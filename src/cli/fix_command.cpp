#include "cli/fix_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/command_basics.h"
#include "cli/encoder_answers.h"
#include "cli/exit_status.h"
#include "cli/job_report.h"
#include "cli/replace_question.h"
#include "encoder/encoder_file_name.h"
#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/job_checks.h"
#include "job/job_command.h"
#include "job/job_messages.h"
#include "job/mapped_job.h"
#include "job/output_filter.h"
#include "job/safe_output.h"
#include "job/sound_shift.h"
#include "job/sync_map_file.h"
#include "job/track_job.h"
#include "measure/map_joins.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "platform/path_bytes.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"

namespace orvanta::cli {

namespace {

bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(PathFromBytes(path), error);
}

// The copying fix of the whole source, started before the source is probed: the encoder's start
// and its reading of the file's header are what the probe would spend again. Nothing when the
// fix is of another kind, when a check that needs no probe would stop it or a question must be
// asked, or when the source proves unsuited: the fix then probes first, and says what it always
// said.
std::optional<int> fixBeforeProbing(const FixOptions& options, const CorrectionSettings& settings,
                                    const std::string& source, const std::string& outputPath) {
    JobFacts outputFacts;
    outputFacts.outputName = options.output;
    outputFacts.outputIsSource = IsSameFile(source, outputPath);
    if (options.dryRun || options.testFrom || !CopyJobCanStartBeforeProbe(settings, outputPath) ||
        CheckBeforeJob(outputFacts) || isFolder(outputPath) ||
        (PathExists(outputPath) && !options.replaceExisting)) {
        return std::nullopt;
    }
    CatchStopSignals();
    std::optional<SafeOutput> output = SafeOutput::Create(outputPath);
    if (!output) {
        return std::nullopt;
    }
    return RunJobAndReport(
        PrepareCopyJobBeforeProbe(settings, source, std::move(*output), EncoderPath()),
        options.source);
}

// The map's file read: a map, or the exit status of its refusal. A map that only moves the whole
// sound becomes the delay it is, so that the fix is the one a delay writes (the sound copied with
// the picture where --copy-video is given); the map is then empty.
std::optional<int> readMap(const FixOptions& options, CorrectionSettings& settings,
                           std::optional<SyncMap>& map) {
    if (!options.mapPath) {
        return std::nullopt;
    }
    SyncMapReading reading = ReadSyncMapFile(FileNameForEncoder(*options.mapPath));
    if (!reading.map) {
        return Fail(kUsage, "orvanta-cli: " + *options.mapPath + ": " + reading.fault);
    }
    const std::vector<SyncPiece>& pieces = reading.map->pieces;
    if (pieces.size() == 1 && pieces[0].driftPercent == 0) {
        ApplySoundShift(-pieces[0].soundLate, settings);
        return std::nullopt;
    }
    map = std::move(reading.map);
    return std::nullopt;
}

// The fix by a map of several pieces, or one with a drift, once the source is probed and the
// output's name checked: the picture's span and the quietest moments near the jumps first, then
// the job.
int fixByMap(const FixOptions& options, const SyncMap& map, const MediaInfo& info,
             const std::string& outputPath, const std::optional<std::string>& testStart) {
    if (const std::optional<std::string> fault = SyncMapFault(map, ReadTimeCode(info.duration))) {
        return Fail(kUsage, "orvanta-cli: " + *options.mapPath + ": " + *fault);
    }
    if (!info.hasAudio) {
        return Fail(kJobFailed, JobFailureMessage(options.source, MissingTrackText(info)));
    }
    CatchStopSignals();
    const MapJoinsOutcome joins =
        MeasureMapJoins(info, map, EncoderPath(), [] { return StopRequested(); }, {});
    if (joins.verdict == JobVerdict::Cancelled) {
        return Fail(kCancelled, "orvanta-cli: cancelled; nothing was written");
    }
    if (joins.verdict == JobVerdict::Failed) {
        return Fail(kJobFailed, JobFailureMessage(options.source, joins.failureText));
    }
    MappedCorrection correction{map, joins.joins, options.copyVideo};
    if (testStart) {
        correction.testStart = TimeCodeToSeconds(*testStart);
    }
    if (options.dryRun) {
        const CommandLine line =
            BuildMappedJobCommandLine(correction, info, *joins.span, outputPath, EncoderPath());
        std::printf("%s\n", line.text().c_str());
        return kSuccess;
    }
    if (PathExists(outputPath) && !options.replaceExisting && !MayReplaceOutput(options.output)) {
        return Fail(kUsage,
                    "orvanta-cli: " + options.output + " already exists; add -y to replace it");
    }
    std::optional<SafeOutput> output = SafeOutput::Create(outputPath);
    if (!output) {
        return Fail(kJobFailed, CannotWriteMessage(options.output));
    }
    return RunJobAndReport(
               PrepareMappedJob(correction, info, *joins.span, std::move(*output), EncoderPath()),
               options.source)
        .value_or(kJobFailed);
}

}  // namespace

int RunFix(const FixOptions& options) {
    SettingsReading reading = ReadSettingsArguments(options.settings);
    if (reading.error) {
        return Fail(kUsage, "orvanta-cli: " + *reading.error);
    }
    reading.settings.copyVideo = options.copyVideo;
    reading.settings.subtitlesWithPicture = options.subtitlesWithPicture;
    std::optional<SyncMap> map;
    if (const std::optional<int> refused = readMap(options, reading.settings, map)) {
        return *refused;
    }
    for (const std::string& note : reading.notes) {
        std::fprintf(stderr, "orvanta-cli: %s\n", note.c_str());
    }
    std::optional<std::string> testStart;
    if (options.testFrom) {
        testStart = ReadTestStart(*options.testFrom);
        if (!testStart) {
            return Fail(kUsage,
                        "orvanta-cli: --test-from takes seconds (90.5) or a time code "
                        "(00:01:30.50), not " +
                            *options.testFrom);
        }
    }

    EncoderCheckOnce encoder;
    // The encoder and the files are handed these; messages name the files as they were typed.
    const std::string source = FileNameForEncoder(options.source);
    const std::string outputPath = FileNameForEncoder(options.output);
    JobFacts sourceFacts;
    sourceFacts.sourceFound = PathExists(source);
    sourceFacts.sourceName = options.source;
    if (const std::optional<JobRefusal> refusal = CheckBeforeJob(sourceFacts)) {
        return encoder.answers() ? Fail(kProbeFailed, refusal->message) : kEncoderMissing;
    }
    if (const std::optional<int> status =
            map ? std::nullopt : fixBeforeProbing(options, reading.settings, source, outputPath)) {
        return *status;
    }
    // Ctrl+C and SIGTERM cancel from the first probe on, as they do the job.
    CatchStopSignals();
    MediaInfo info;
    const ProbeResult probe = ProbeSource(source, info, {}, [] { return StopRequested(); });
    if (probe.cancelled || StopRequested()) {
        return Fail(kCancelled, "orvanta-cli: cancelled; nothing was written");
    }
    if (!encoder.answersAfter(probe)) {
        return kEncoderMissing;
    }
    if (!probe.ok) {
        return Fail(kProbeFailed, FileLoadErrorMessage(probe.code));
    }
    info.fileName = source;
    JobFacts jobFacts;
    jobFacts.testStart = testStart;
    jobFacts.sourceDuration = info.duration;
    jobFacts.outputName = options.output;
    jobFacts.outputIsSource = IsSameFile(source, outputPath);
    if (const std::optional<JobRefusal> refusal = CheckBeforeJob(jobFacts)) {
        // The test's start is the option's value: the message names the option.
        return Fail(kUsage, refusal->reason == JobRefusalReason::TestStartPastEnd
                                ? "orvanta-cli: --test-from " + *testStart +
                                      " is not before the end of the source (" + info.duration + ")"
                                : refusal->message);
    }
    // Found now, not once the whole job has run into it.
    if (isFolder(outputPath)) {
        return Fail(kUsage, "orvanta-cli: " + OutputIsAFolderMessage(options.output));
    }
    if (map) {
        return fixByMap(options, *map, info, outputPath, testStart);
    }
    if (!reading.settings.soundTracks.empty()) {
        if (const std::optional<std::string> fault =
                TrackChoiceFault(reading.settings, info, outputPath, testStart.has_value())) {
            return Fail(kUsage, "orvanta-cli: " + *fault);
        }
    }
    if (options.dryRun) {
        const CommandLine line =
            BuildJobCommandLine(reading.settings, info, outputPath, testStart, EncoderPath());
        std::printf("%s\n", line.text().c_str());
        return kSuccess;
    }
    if (PathExists(outputPath) && !options.replaceExisting && !MayReplaceOutput(options.output)) {
        return Fail(kUsage,
                    "orvanta-cli: " + options.output + " already exists; add -y to replace it");
    }
    // From the moment the temporary output exists, Ctrl+C cancels instead of leaving it behind.
    CatchStopSignals();
    std::optional<SafeOutput> output = SafeOutput::Create(outputPath);
    if (!output) {
        return Fail(kJobFailed, CannotWriteMessage(options.output));
    }

    // Probed first, the job is no longer waiting on the source's description.
    return RunJobAndReport(
               PrepareJob(reading.settings, info, testStart, std::move(*output), EncoderPath()),
               options.source)
        .value_or(kJobFailed);
}

}  // namespace orvanta::cli
