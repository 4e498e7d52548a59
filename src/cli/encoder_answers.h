#pragma once

#include <optional>
#include <string>

#include "media/probe.h"

namespace orvanta::cli {

// The encoder check of one run of the command line: started at most once, and not at all when a
// probe has already shown the encoder announcing itself, which is what the check waits for.
class EncoderCheckOnce {
public:
    // Whether the encoder answers, checking it the first time only; when it does not, says so on
    // standard error as the windowed program does ("Client program error! " and the code).
    bool answers();
    // The same after `probe` ran: a probe that opened with the encoder's banner proves it.
    bool answersAfter(const ProbeResult& probe);

private:
    std::optional<bool> answers_;
};

// The probe of one file named as it was typed, handed to the encoder in a form it cannot take
// for a protocol; or nothing, with `status` set to the exit status and its message said on
// standard error (a missing file, a failed probe, an encoder that does not answer, a Ctrl+C or
// SIGTERM, which cancel from here on).
std::optional<MediaInfo> ProbedFile(const std::string& typed, EncoderCheckOnce& encoder,
                                    int& status);

}  // namespace orvanta::cli
