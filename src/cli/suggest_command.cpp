/*
 * Runs the suggest command: it probes the source and an optional reference copy, checks an
 * optional --track that picks the one sound track to measure, and measures with a progress display
 * on standard error. Without a map path, one suggestion is printed in words with the matching fix
 * options, or as JSON. With a map path, the offset is measured piece by piece against the copy,
 * written as a map file and shown as a table. Failures and a missing suggestion each get their own
 * exit status.
 */
#include "cli/suggest_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/command_basics.h"
#include "cli/encoder_answers.h"
#include "cli/exit_status.h"
#include "cli/progress_display.h"
#include "cli/settings_arguments.h"
#include "encoder/encoder_file_name.h"
#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/safe_output.h"
#include "job/sync_map_file.h"
#include "job/track_job.h"
#include "measure/measure_tracks.h"
#include "measure/suggest_correction.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "platform/path_bytes.h"
#include "platform/stop_signals.h"
#include "text/number_text.h"

namespace orvanta::cli {

namespace {

// The options of `orvanta-cli fix` that apply the suggestion, the drift included, to the sound
// track measured when one was named.
std::string fixOptions(const Suggestion& suggestion, int track) {
    // The drift test decides both whether --tempo is emitted and whether the settings fold the
    // drift in.
    const bool drifts = HasDrift(suggestion);
    const CorrectionSettings settings = SettingsForSuggestion(suggestion, drifts, false);
    // The option follows the delay mode the settings chose; its value is the text of the selected
    // delay.
    std::string options =
        settings.delayMode == DelayMode::DelayAudio ? "--delay-audio " : "--delay-video ";
    options += settings.selectedDelayText();
    if (drifts) {
        options += " --tempo " + WriteDecimal(settings.tempoPercent);
    }
    // Only a track number of 0 or more adds --track, and --copy-video comes with it.
    if (track >= 0) {
        options += " --track " + std::to_string(track) + " --copy-video";
    }
    return options;
}

nlohmann::ordered_json asJson(const Suggestion& suggestion) {
    if (!suggestion.found) {
        return {{"found", false}, {"reason", suggestion.reason}};
    }
    // Unlike fixOptions, the drift is not folded into the settings here; it is reported apart as
    // driftPercent, and a delay text that does not read becomes 0.
    const CorrectionSettings settings = SettingsForSuggestion(suggestion, false, false);
    return {{"found", true},
            {"delayMode", settings.delayMode == DelayMode::DelayAudio ? "audio" : "video"},
            {"delay", ReadDecimal(settings.selectedDelayText()).value_or(0.0)},
            {"confidence", suggestion.confidence},
            {"events", suggestion.events},
            {"driftPercent", suggestion.driftPercent}};
}

// "12:03.480": minutes and seconds to the millisecond, as the table shows a time in the video.
std::string clockTime(double seconds) {
    // Negative times show as 0, and rounding comes first, so 59.9996 s becomes 1:00.000 rather
    // than 0:60.000.
    const double rounded = std::round(std::max(0.0, seconds) * 1000) / 1000;
    const int minutes = static_cast<int>(rounded / 60);
    char text[32];
    // %06.3f pads the seconds to two digits: 123.48 s prints as 2:03.480.
    std::snprintf(text, sizeof text, "%d:%06.3f", minutes, rounded - 60.0 * minutes);
    return text;
}

// The table of the pieces, and the stretches that could not be decided:
//
//   from        to          sound late   drift       windows agree
//   0:00.000    2:15.040    0.250 s      none        48
//   2:15.040    5:00.000    0.550 s      0.0100 %    53
void printPieces(const MapSuggestion& map) {
    std::printf("%-11s %-11s %-12s %-11s %s\n", "from", "to", "sound late", "drift",
                "windows agree");
    for (const MeasuredPiece& piece : map.pieces) {
        const std::string late = WriteFixedDecimal(piece.soundLate, 3) + " s";
        const std::string percent = WriteFixedDecimal(piece.driftPercent, 4);
        // Only a drift whose four-decimal text is exactly "0" shows as none.
        const std::string drift = percent == "0" ? std::string("none") : percent + " %";
        std::printf("%-11s %-11s %-12s %-11s %d\n", clockTime(piece.from).c_str(),
                    clockTime(piece.to).c_str(), late.c_str(), drift.c_str(),
                    piece.windowsAgreeing);
    }
    // The undecided stretches follow the whole table, one line each.
    for (const UndecidedMapStretch& stretch : map.undecided) {
        std::printf("Undecided from %s to %s: %s; the piece before it holds there.\n",
                    clockTime(stretch.from).c_str(), clockTime(stretch.to).c_str(),
                    stretch.why.c_str());
    }
}

// Writes the map's text to `path` through a pending file that replaces it only once read back
// whole; the reason when it could not.
std::optional<std::string> writeMap(const std::string& path, const std::string& text) {
    // Nothing is written when SafeOutput cannot be created for the path.
    std::optional<SafeOutput> output = SafeOutput::Create(path);
    if (!output) {
        return "The map cannot be written to " + path + ".";
    }
    {
        // The file is closed before the stream is tested, so a failing final flush also counts as
        // a failed write.
        std::ofstream file(PathFromBytes(output->pendingPath()), std::ios::binary);
        file << text;
        file.close();
        if (!file) {
            return "The map could not be written whole to " + path + ".";
        }
    }
    // The pending file is read back and compared byte for byte, so a short or altered write never
    // replaces the map.
    std::ifstream back(PathFromBytes(output->pendingPath()), std::ios::binary);
    const std::string read{std::istreambuf_iterator<char>(back), {}};
    if (read != text) {
        return "The map could not be written whole to " + path + ".";
    }
    if (const std::optional<std::string> failure = output->commit()) {
        return *failure;
    }
    return std::nullopt;
}

int failedRun(const SuggestOptions& options, const std::optional<MediaInfo>& reference,
              JobVerdict verdict, const std::string& failedFile, const std::string& failureText) {
    if (verdict == JobVerdict::Cancelled) {
        return Fail(kCancelled, "orvanta-cli: cancelled");
    }
    // The message names the file whose run failed, as it was typed.
    const bool copyFailed = reference && failedFile == reference->fileName;
    return Fail(kJobFailed,
                JobFailureMessage(copyFailed ? *options.reference : options.source, failureText));
}

// The offset piece by piece against the copy, written to the map's file.
int runMap(const SuggestOptions& options, const MediaInfo& source, const MediaInfo& reference) {
    // The progress total is the longer of the two durations, and 0 when neither reads.
    const double seconds = std::max(ReadTimeCode(source.duration).value_or(0.0),
                                    ReadTimeCode(reference.duration).value_or(0.0));
    std::optional<ProgressDisplay> display;
    const MapOutcome outcome = SuggestMapCorrection(
        source, reference, EncoderPath(),
        [&](const SuggestProgress& progress) {
            // The display is made at the first reading, so a run that reports no progress draws
            // nothing.
            if (!display) {
                display.emplace(stderr, seconds);
            }
            display->show(progress.reading);
        },
        [] { return StopRequested(); }, {});
    if (display) {
        display->finish();
    }
    if (outcome.verdict != JobVerdict::Succeeded) {
        return failedRun(options, reference, outcome.verdict, outcome.failedFile,
                         outcome.failureText);
    }
    const MapSuggestion& map = outcome.map;
    // When no offset was found, no map is written; the reason is printed and the no-suggestion
    // status is returned.
    if (!map.suggestion.found) {
        if (options.json) {
            std::printf("%s\n", asJson(map.suggestion).dump().c_str());
        } else {
            std::printf("%s\n", SuggestionWords(map.suggestion).c_str());
        }
        return kNoSuggestion;
    }
    const std::string mapText = SyncMapText(MapOfPieces(map.pieces));
    // The map is written before anything is printed, so the table or JSON appears only once the
    // file is in place.
    if (const std::optional<std::string> failure = writeMap(*options.mapPath, mapText)) {
        return Fail(kJobFailed, "orvanta-cli: " + *failure);
    }
    if (options.json) {
        nlohmann::ordered_json object = asJson(map.suggestion);
        // The pieces as the map's file holds them.
        object["pieces"] = nlohmann::ordered_json::parse(mapText)["pieces"];
        std::printf("%s\n", object.dump().c_str());
    } else {
        printPieces(map);
        std::printf("Wrote the map to %s.\n", options.mapPath->c_str());
    }
    return kSuccess;
}

}  // namespace

int RunSuggest(const SuggestOptions& options) {
    EncoderCheckOnce encoder;
    int status = kSuccess;
    std::optional<MediaInfo> source = ProbedFile(options.source, encoder, status);
    if (!source) {
        return status;
    }
    // --track must name exactly one track, and SoundTrackFault can reject it before anything is
    // measured.
    if (options.track) {
        const std::optional<std::vector<int>> numbers = ReadTrackNumbers(*options.track);
        if (!numbers || numbers->size() != 1) {
            return Fail(kUsage, "orvanta-cli: --track takes one track number (see probe --tracks)");
        }
        if (const std::optional<std::string> fault =
                SoundTrackFault(*source, numbers->front(), "--track")) {
            return Fail(kUsage, "orvanta-cli: " + *fault);
        }
        source->measuredSoundTrack = numbers->front();
    }
    std::optional<MediaInfo> reference;
    if (options.reference) {
        reference = ProbedFile(*options.reference, encoder, status);
        if (!reference) {
            return status;
        }
    }

    // Stop signals are caught only once probing and argument checks are done.
    CatchStopSignals();
    if (options.mapPath) {
        return runMap(options, *source, *reference);
    }
    // The display's estimate follows the source's run; a copy's run starts it again. A pass of a
    // long video is named on a line of its own and gets a display of its own.
    const double seconds = ReadTimeCode(source->duration).value_or(0.0);
    std::optional<std::size_t> pass;
    std::optional<ProgressDisplay> display;
    const SuggestOutcome outcome = SuggestCorrection(
        *source, reference, EncoderPath(),
        [&](const SuggestProgress& progress) {
            // A new pass closes the previous display and starts a fresh one, so each pass has its
            // own elapsed time and estimate; the pass line is printed only when there are several
            // passes.
            if (pass != progress.pass) {
                if (display) {
                    display->finish();
                }
                pass = progress.pass;
                if (progress.passes > 1) {
                    std::fprintf(stderr, "%s\n",
                                 MeasuringPassWords(progress.pass, progress.passes).c_str());
                }
                // The total is the pass's span clipped to the source's end: a span of 1200 to 1800
                // s in a 1500 s video gives 300 s.
                display.emplace(stderr, std::min(progress.span.end, seconds) - progress.span.start);
            }
            display->show(progress.reading);
        },
        [] { return StopRequested(); }, {});
    if (display) {
        display->finish();
    }
    if (outcome.verdict != JobVerdict::Succeeded) {
        return failedRun(options, reference, outcome.verdict, outcome.failedFile,
                         outcome.failureText);
    }
    const Suggestion& suggestion = outcome.suggestion;
    if (options.json) {
        std::printf("%s\n", asJson(suggestion).dump().c_str());
    } else {
        std::printf("%s\n", SuggestionWords(suggestion).c_str());
        // The fix line is printed only in text output, and only for a found suggestion that still
        // needs a change.
        if (suggestion.found && !NothingToFix(suggestion)) {
            std::printf("Apply it with: orvanta-cli fix SOURCE OUTPUT %s\n",
                        fixOptions(suggestion, source->measuredSoundTrack).c_str());
        }
    }
    // A run without a suggestion exits with the no-suggestion status even after printing its
    // reason.
    return suggestion.found ? kSuccess : kNoSuggestion;
}

}  // namespace orvanta::cli
