/*
 * Checks that the encoder starts by running it and stopping once its version banner appears, then
 * turns the run's outcome into an EncoderCheck.
 */
#include "encoder/check_encoder.h"

#include "encoder/encoder_path.h"

namespace orvanta {

namespace {
constexpr std::string_view kBanner = "ffmpeg version";
}  // namespace

EncoderCheck CheckEncoder(const MessagePump& pump) {
    // The banner can be split across two chunks, so the previous chunk is joined to the current
    // one before searching.
    const auto seesBanner = [](const std::string& previous, const std::string& current) {
        return (previous + current).find(kBanner) != std::string::npos ? ChunkAnswer::Stop
                                                                       : ChunkAnswer::Continue;
    };
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "00", seesBanner, {}, pump);
    switch (run.outcome) {
        case RunOutcome::Stopped:
            return {true, {}};
        case RunOutcome::Failed:
            return {false, run.code};
        case RunOutcome::Ended:
        // An end or a cancel without the banner counts as no answer, with no code.
        case RunOutcome::Cancelled:
            break;
    }
    return {false, {}};
}

bool OpensWithEncoderBanner(std::string_view output) {
    return output.starts_with(kBanner);
}

}  // namespace orvanta
