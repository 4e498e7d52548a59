/*
 * Runs the add-sound command from the typed options through to an exit status. RunAddSound first
 * checks the typed values, probes both files and refuses bad outputs, all before any measuring. It
 * then measures where the other file's sound lies in the video's and prints the finding. The
 * output is written through a SafeOutput only when an alignment was found and no dry run was
 * asked.
 */
#include "cli/add_sound_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/command_basics.h"
#include "cli/encoder_answers.h"
#include "cli/exit_status.h"
#include "cli/job_report.h"
#include "cli/progress_display.h"
#include "cli/replace_question.h"
#include "encoder/encoder_file_name.h"
#include "encoder/encoder_path.h"
#include "job/added_sound.h"
#include "job/correction_job.h"
#include "job/job_checks.h"
#include "job/job_messages.h"
#include "job/safe_output.h"
#include "job/track_job.h"
#include "measure/added_sound_measurement.h"
#include "measure/added_sound_words.h"
#include "measure/alignment_words.h"
#include "media/time_code.h"
#include "platform/path_bytes.h"
#include "platform/stop_signals.h"
#include "text/number_text.h"

namespace orvanta::cli {

namespace {

// ordered_json keeps keys in insertion order; an alignment that was not found gives only found and
// reason.
nlohmann::ordered_json asJson(const AddedSoundAlignment& alignment) {
    if (!alignment.found) {
        return {{"found", false}, {"reason", alignment.reason}};
    }
    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (const AddedSoundPiece& piece : alignment.pieces) {
        // Times are rounded to 3 decimals, the offset to 6.
        pieces.push_back({{"from", RoundedForJson(piece.from, 3)},
                          {"to", RoundedForJson(piece.to, 3)},
                          {"offset", RoundedForJson(piece.offset, 6)},
                          {"windows", piece.windowsAgreeing}});
    }
    return {{"found", true},
            {"speed", RoundedForJson(alignment.speed, 6)},
            {"windows", alignment.windowsAgreeing},
            {"windowsMeasured", alignment.windowsMeasured},
            {"pieces", pieces}};
}

double durationOf(const MediaInfo& info) {
    return ReadTimeCode(info.duration).value_or(0.0);
}

// "3" as a track number; nothing for anything else.
std::optional<int> trackNumber(const std::string& typed) {
    // At most six digits keep std::stoi from overflowing; "007" reads as 7, while "", "-1" and
    // "3a" are refused.
    if (typed.empty() || typed.size() > 6 ||
        !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(typed);
}

}  // namespace

int RunAddSound(const AddSoundOptions& options) {
    // Stays -1 when no --track was given, and is handed on as is to the measurement and the added
    // sound.
    int otherTrack = -1;
    if (options.track) {
        const std::optional<int> number = trackNumber(*options.track);
        if (!number) {
            return Fail(kUsage,
                        "orvanta-cli: --track takes a track number as probe --tracks "
                        "lists them, not " +
                            *options.track);
        }
        otherTrack = *number;
    }
    if (!options.language.empty()) {
        if (const std::optional<std::string> fault = LanguageCodeFault(options.language)) {
            return Fail(kUsage, "orvanta-cli: " + *fault);
        }
    }
    EncoderCheckOnce encoder;
    // The encoder and the files are handed these; messages name the files as they were typed.
    const std::string otherPath = FileNameForEncoder(options.other);
    const std::string outputPath = FileNameForEncoder(options.output);
    int status = kSuccess;
    // On failure ProbedFile leaves the exit status in status, which is returned unchanged.
    const std::optional<MediaInfo> video = ProbedFile(options.video, encoder, status);
    if (!video) {
        return status;
    }
    const std::optional<MediaInfo> other = ProbedFile(options.other, encoder, status);
    if (!other) {
        return status;
    }
    // With a track typed, that track is checked against the other file; without one, the file only
    // needs to have some sound.
    if (options.track) {
        if (const std::optional<std::string> fault =
                SoundTrackFault(*other, otherTrack, "--track")) {
            return Fail(kUsage, "orvanta-cli: " + *fault);
        }
    } else if (!other->hasAudio) {
        return Fail(kProbeFailed, "The other file has no sound: " + options.other);
    }
    JobFacts facts;
    facts.outputName = options.output;
    // Writing over either source file is refused by CheckBeforeJob.
    facts.outputIsSource =
        IsSameFile(options.video, options.output) || IsSameFile(options.other, options.output);
    if (const std::optional<JobRefusal> refusal = CheckBeforeJob(facts)) {
        return Fail(kUsage, refusal->message);
    }
    // Found now, not once the whole measurement has run into it.
    if (std::error_code error; std::filesystem::is_directory(PathFromBytes(outputPath), error)) {
        return Fail(kUsage, "orvanta-cli: " + OutputIsAFolderMessage(options.output));
    }
    if (const std::optional<std::string> fault = AddedSoundFault(*video, outputPath)) {
        return Fail(kUsage, "orvanta-cli: " + *fault);
    }

    // Stop signals are caught from here on, so the measurement's cancel query sees them.
    CatchStopSignals();
    // The progress runs over the longer of the two files; a duration that cannot be read counts as
    // 0.
    const double total = std::max(durationOf(*video), durationOf(*other));
    ProgressDisplay display(stderr, total);
    const AddedSoundMeasurement measurement = MeasureAddedSound(
        *video, otherPath, otherTrack, total, EncoderPath(),
        [&display](const JobProgress& progress) { display.show(progress); },
        [] { return StopRequested(); }, {});
    // The progress display is ended before the finding goes to stdout.
    display.finish();
    switch (measurement.verdict) {
        case JobVerdict::Cancelled:
            return Fail(kCancelled, "orvanta-cli: cancelled; nothing was written");
        case JobVerdict::Failed:
            return Fail(kJobFailed, JobFailureMessage(options.video, measurement.failureText));
        case JobVerdict::Succeeded:
            break;
    }
    const AddedSoundAlignment& alignment = measurement.alignment;
    if (options.json) {
        std::printf("%s\n", asJson(alignment).dump().c_str());
    } else {
        std::printf("%s\n", AddedSoundWords(alignment).c_str());
    }
    // Flushed so the finding is out before the write, which can take long.
    std::fflush(stdout);
    // Nothing is written when no alignment was found, not even in a dry run.
    if (!alignment.found) {
        return kNoSuggestion;
    }

    const AddedSound added{otherPath, otherTrack, AddedSoundMap(alignment.pieces), options.language,
                           options.title};
    // A dry run stops after printing the command line, before the output is checked for an
    // existing file or opened.
    if (options.dryRun) {
        const CommandLine line = BuildAddedSoundCommandLine(added, *video, *measurement.pictureSpan,
                                                            outputPath, EncoderPath());
        std::printf("%s\n", line.text().c_str());
        return kSuccess;
    }
    // An existing output is kept unless -y was given or MayReplaceOutput agrees to replace it.
    if (PathExists(outputPath) && !options.replaceExisting && !MayReplaceOutput(options.output)) {
        return Fail(kUsage,
                    "orvanta-cli: " + options.output + " already exists; add -y to replace it");
    }
    std::optional<SafeOutput> output = SafeOutput::Create(outputPath);
    if (!output) {
        return Fail(kJobFailed, CannotWriteMessage(options.output));
    }
    JobRequest request = PrepareAddedSound(added, *video, *measurement.pictureSpan,
                                           std::move(*output), EncoderPath());
    // A job that gives back no status counts as failed.
    return RunJobAndReport(std::move(request), options.video).value_or(kJobFailed);
}

}  // namespace orvanta::cli
