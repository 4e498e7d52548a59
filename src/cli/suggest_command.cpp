#include "cli/suggest_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/encoder_answers.h"
#include "cli/exit_status.h"
#include "cli/progress_display.h"
#include "encoder/encoder_file_name.h"
#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "measure/measure_tracks.h"
#include "measure/suggest_correction.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "platform/stop_signals.h"
#include "text/number_text.h"

namespace orvanta::cli {

namespace {

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}

// The options of `orvanta-cli fix` that apply the suggestion, the drift included.
std::string fixOptions(const Suggestion& suggestion) {
    const bool drifts = HasDrift(suggestion);
    const CorrectionSettings settings = SettingsForSuggestion(suggestion, drifts, false);
    std::string options =
        settings.delayMode == DelayMode::DelayAudio ? "--delay-audio " : "--delay-video ";
    options += settings.selectedDelayText();
    if (drifts) {
        options += " --tempo " + WriteDecimal(settings.tempoPercent);
    }
    return options;
}

nlohmann::ordered_json asJson(const Suggestion& suggestion) {
    if (!suggestion.found) {
        return {{"found", false}, {"reason", suggestion.reason}};
    }
    const CorrectionSettings settings = SettingsForSuggestion(suggestion, false, false);
    return {{"found", true},
            {"delayMode", settings.delayMode == DelayMode::DelayAudio ? "audio" : "video"},
            {"delay", ReadDecimal(settings.selectedDelayText()).value_or(0.0)},
            {"confidence", suggestion.confidence},
            {"events", suggestion.events},
            {"driftPercent", suggestion.driftPercent}};
}

}  // namespace

int RunSuggest(const SuggestOptions& options) {
    EncoderCheckOnce encoder;
    int status = kSuccess;
    const std::optional<MediaInfo> source = ProbedFile(options.source, encoder, status);
    if (!source) {
        return status;
    }
    std::optional<MediaInfo> reference;
    if (options.reference) {
        reference = ProbedFile(*options.reference, encoder, status);
        if (!reference) {
            return status;
        }
    }

    CatchStopSignals();
    // The display's estimate follows the source's run; a copy's run starts it again. A pass of a
    // long video is named on a line of its own and gets a display of its own.
    const double seconds = ReadTimeCode(source->duration).value_or(0.0);
    std::optional<std::size_t> pass;
    std::optional<ProgressDisplay> display;
    const SuggestOutcome outcome = SuggestCorrection(
        *source, reference, EncoderPath(),
        [&](const SuggestProgress& progress) {
            if (pass != progress.pass) {
                if (display) {
                    display->finish();
                }
                pass = progress.pass;
                if (progress.passes > 1) {
                    std::fprintf(stderr, "%s\n",
                                 MeasuringPassWords(progress.pass, progress.passes).c_str());
                }
                display.emplace(stderr, std::min(progress.span.end, seconds) - progress.span.start);
            }
            display->show(progress.reading);
        },
        [] { return StopRequested(); }, {});
    if (display) {
        display->finish();
    }
    switch (outcome.verdict) {
        case JobVerdict::Cancelled:
            return fail(kCancelled, "orvanta-cli: cancelled");
        case JobVerdict::Failed: {
            // The message names the file whose run failed, as it was typed.
            const bool copyFailed = reference && outcome.failedFile == reference->fileName;
            return fail(kJobFailed,
                        JobFailureMessage(copyFailed ? *options.reference : options.source,
                                          outcome.failureText));
        }
        case JobVerdict::Succeeded:
            break;
    }
    const Suggestion& suggestion = outcome.suggestion;
    if (options.json) {
        std::printf("%s\n", asJson(suggestion).dump().c_str());
    } else {
        std::printf("%s\n", SuggestionWords(suggestion).c_str());
        if (suggestion.found && !NothingToFix(suggestion)) {
            std::printf("Apply it with: orvanta-cli fix SOURCE OUTPUT %s\n",
                        fixOptions(suggestion).c_str());
        }
    }
    return suggestion.found ? kSuccess : kNoSuggestion;
}

}  // namespace orvanta::cli
