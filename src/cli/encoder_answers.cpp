/*
 * Probes a typed file name for a command and settles whether the encoder answers, running the
 * check at most once per EncoderCheckOnce. answers() caches the check's verdict, and
 * answersAfter() can set it true from a probe's banner without running the check. ProbedFile uses
 * the verdict to tell a bad file from a missing encoder.
 */
#include "cli/encoder_answers.h"

#include <cstdio>
#include <filesystem>

#include "cli/exit_status.h"
#include "encoder/check_encoder.h"
#include "encoder/encoder_file_name.h"
#include "encoder/encoder_path.h"
#include "job/job_messages.h"
#include "platform/path_bytes.h"
#include "platform/stop_signals.h"

namespace orvanta::cli {

namespace {

bool encoderAnswers() {
    const EncoderCheck check = CheckEncoder();
    if (!check.answers) {
        std::fprintf(stderr, "Client program error! %s\n(the encoder is %s)\n", check.code.c_str(),
                     EncoderPath().c_str());
    }
    return check.answers;
}

}  // namespace

bool EncoderCheckOnce::answers() {
    if (!answers_) {
        answers_ = encoderAnswers();
    }
    return *answers_;
}

bool EncoderCheckOnce::answersAfter(const ProbeResult& probe) {
    if (!answers_ && OpensWithEncoderBanner(probe.transcript)) {
        answers_ = true;
    }
    return answers();
}

std::optional<MediaInfo> ProbedFile(const std::string& typed, EncoderCheckOnce& encoder,
                                    int& status) {
    const std::string path = FileNameForEncoder(typed);
    std::error_code error;
    // A missing file is reported as missing only when the encoder answers; otherwise the encoder
    // check has already printed its own message, and the status is the missing encoder.
    if (!std::filesystem::exists(PathFromBytes(path), error)) {
        if (encoder.answers()) {
            std::fprintf(stderr, "%s\n", SourceNotFoundMessage(typed).c_str());
            status = kProbeFailed;
        } else {
            status = kEncoderMissing;
        }
        return std::nullopt;
    }
    // Ctrl+C and SIGTERM cancel from the first probe on, as they do the job.
    CatchStopSignals();
    MediaInfo info;
    const ProbeResult probe = ProbeSource(path, info, {}, [] { return StopRequested(); });
    if (probe.cancelled || StopRequested()) {
        std::fprintf(stderr, "orvanta-cli: cancelled; nothing was written\n");
        status = kCancelled;
        return std::nullopt;
    }
    // This comes before probe.ok, so a probe that failed because no encoder answered ends as a
    // missing encoder, not as a load error.
    if (!encoder.answersAfter(probe)) {
        status = kEncoderMissing;
        return std::nullopt;
    }
    if (!probe.ok) {
        std::fprintf(stderr, "%s\n", FileLoadErrorMessage(probe.code).c_str());
        status = kProbeFailed;
        return std::nullopt;
    }
    info.fileName = path;
    return info;
}

}  // namespace orvanta::cli
