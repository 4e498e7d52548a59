/*
 * Runs the replace-sound command: it probes both files, checks the output name, and then takes the
 * recording's offset from --offset or measures it with a progress display and reports it. The
 * offset is checked against the video's picture span. A dry run then prints the encoder command
 * line; otherwise the output is written through a pending file, with a question before an existing
 * one is replaced.
 */
#include "cli/replace_sound_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/command_basics.h"
#include "cli/encoder_answers.h"
#include "cli/exit_status.h"
#include "cli/job_report.h"
#include "cli/progress_display.h"
#include "cli/replace_question.h"
#include "encoder/encoder_file_name.h"
#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/job_checks.h"
#include "job/job_messages.h"
#include "job/output_filter.h"
#include "job/safe_output.h"
#include "job/sound_replacement.h"
#include "measure/alignment_words.h"
#include "measure/recording_measurement.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "platform/path_bytes.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"
#include "text/number_text.h"

namespace orvanta::cli {

namespace {

// Offset and drift are rounded to six decimals and confidence to two, and drift is scaled to
// percent (0.0001 becomes 0.01); an alignment not found carries only its reason.
nlohmann::ordered_json asJson(const SoundAlignment& alignment) {
    if (!alignment.found) {
        return {{"found", false}, {"reason", alignment.reason}};
    }
    return {{"found", true},
            {"recordingOffset", RoundedForJson(alignment.offset, 6)},
            {"driftPercent", RoundedForJson(alignment.drift * 100, 6)},
            {"confidence", RoundedForJson(alignment.confidence, 2)},
            {"windows", alignment.windowsAgreeing}};
}

// A duration that does not read as a time code counts as 0 s.
double durationOf(const MediaInfo& info) {
    return ReadTimeCode(info.duration).value_or(0.0);
}

}  // namespace

int RunReplaceSound(const ReplaceSoundOptions& options) {
    std::optional<double> givenOffset;
    // Read before any file is probed, so a malformed --offset fails at once with the usage status.
    if (options.offset) {
        givenOffset = ReadDecimal(*options.offset);
        if (!givenOffset) {
            return Fail(kUsage,
                        "orvanta-cli: --offset takes seconds (12.345, or -3 when the "
                        "recording starts after the video), not " +
                            *options.offset);
        }
    }
    EncoderCheckOnce encoder;
    // The encoder and the files are handed these; messages name the files as they were typed.
    const std::string recordingPath = FileNameForEncoder(options.recording);
    const std::string outputPath = FileNameForEncoder(options.output);
    int status = kSuccess;
    const std::optional<MediaInfo> video = ProbedFile(options.video, encoder, status);
    if (!video) {
        return status;
    }
    const std::optional<MediaInfo> recording = ProbedFile(options.recording, encoder, status);
    if (!recording) {
        return status;
    }
    if (!recording->hasAudio) {
        return Fail(kProbeFailed, RecordingHasNoSoundMessage(options.recording));
    }
    JobFacts facts;
    facts.outputName = options.output;
    // Naming either input as the output counts as writing over a source, so CheckBeforeJob sees
    // both cases.
    facts.outputIsSource =
        IsSameFile(options.video, options.output) || IsSameFile(options.recording, options.output);
    if (const std::optional<JobRefusal> refusal = CheckBeforeJob(facts)) {
        return Fail(kUsage, refusal->message);
    }
    // Found now, not once the whole measurement has run into it.
    if (std::error_code error; std::filesystem::is_directory(PathFromBytes(outputPath), error)) {
        return Fail(kUsage, "orvanta-cli: " + OutputIsAFolderMessage(options.output));
    }

    // Stop signals are caught only after all checks; the measuring calls below poll StopRequested
    // and end as Cancelled.
    CatchStopSignals();
    SoundAlignment alignment;
    std::optional<PictureSpan> span;
    if (givenOffset) {
        // With a typed offset the recording is not measured, but the video's picture span is still
        // needed for the offset check and the command line.
        const PictureSpanOutcome listed =
            MeasurePictureSpan(*video, EncoderPath(), [] { return StopRequested(); }, {});
        if (listed.verdict == JobVerdict::Cancelled) {
            return Fail(kCancelled, "orvanta-cli: cancelled");
        }
        if (listed.verdict == JobVerdict::Failed) {
            return Fail(kJobFailed, JobFailureMessage(options.video, listed.failureText));
        }
        span = listed.span;
        alignment.found = true;
        alignment.offset = *givenOffset;
        alignment.confidence = 1;
    } else {
        // The progress total is the longer of the two durations: a 60 s video and a 75 s recording
        // give 75 s.
        const double total = std::max(durationOf(*video), durationOf(*recording));
        ProgressDisplay display(stderr, total);
        const RecordingMeasurement measurement = MeasureRecording(
            *video, recordingPath, total, EncoderPath(),
            [&display](const JobProgress& progress) { display.show(progress); },
            [] { return StopRequested(); }, {});
        // Finished before the verdict is acted on, so the bar line is closed before any message or
        // result follows.
        display.finish();
        switch (measurement.verdict) {
            case JobVerdict::Cancelled:
                return Fail(kCancelled, "orvanta-cli: cancelled; nothing was written");
            case JobVerdict::Failed:
                return Fail(kJobFailed, JobFailureMessage(options.video, measurement.failureText));
            case JobVerdict::Succeeded:
                break;
        }
        alignment = measurement.alignment;
        span = measurement.pictureSpan;
        if (options.json) {
            std::printf("%s\n", asJson(alignment).dump().c_str());
        } else {
            std::printf("%s\n", AlignmentWords(alignment).c_str());
        }
        std::fflush(stdout);
        // The reason has already been printed; nothing is written, and the exit is the
        // no-suggestion status.
        if (!alignment.found) {
            return kNoSuggestion;
        }
    }

    const SoundReplacement replacement{recordingPath, alignment.offset, alignment.drift * 100,
                                       options.keepOriginalSound, durationOf(*recording)};
    // A problem with a typed offset is the user's input and gets the usage status; with a measured
    // offset it is a job failure.
    if (const std::string problem = OffsetProblemText(replacement, *span); !problem.empty()) {
        return options.offset
                   ? Fail(kUsage, "orvanta-cli: --offset " + *options.offset + ": " + problem)
                   : Fail(kJobFailed, JobFailureMessage(options.video, problem));
    }
    // A dry run returns before the existing-output check, so it neither asks nor writes.
    if (options.dryRun) {
        const CommandLine line =
            BuildSoundReplacementCommandLine(replacement, *video, *span, outputPath, EncoderPath());
        std::printf("%s\n", line.text().c_str());
        return kSuccess;
    }
    // -y skips the question; without it, MayReplaceOutput refuses when there is no terminal to ask
    // on.
    if (PathExists(outputPath) && !options.replaceExisting && !MayReplaceOutput(options.output)) {
        return Fail(kUsage,
                    "orvanta-cli: " + options.output + " already exists; add -y to replace it");
    }
    std::optional<SafeOutput> output = SafeOutput::Create(outputPath);
    if (!output) {
        return Fail(kJobFailed, CannotWriteMessage(options.output));
    }
    JobRequest request =
        PrepareSoundReplacement(replacement, *video, *span, std::move(*output), EncoderPath());
    // When the report gives no status, the run counts as failed.
    return RunJobAndReport(std::move(request), options.video).value_or(kJobFailed);
}

}  // namespace orvanta::cli
