#pragma once

#include <string>

#include "encoder/command_line.h"
#include "encoder/run_encoder.h"
#include "media/media_info.h"

namespace orvanta {

// <encoder> -i "<video>": the encoder describes its input and ends without writing anything.
CommandLine BuildProbeCommandLine(const std::string& encoderPath, const std::string& videoPath);

struct ProbeResult {
    bool ok = false;
    std::string code;        // "011".."014" or "No duration!" when not ok
    std::string transcript;  // what the encoder printed, verbatim, up to its first megabyte
};

// Runs the encoder on the video and fills `info` from what it printed, as far as it goes, whenever
// the encoder ran to its end. FileName is left alone.
ProbeResult ProbeMediaInfo(const std::string& videoPath, Tffinfo& info,
                           const MessagePump& pump = {});

// The probe as loading a video runs it: a failed probe is tried once more, and the second
// result stands.
ProbeResult ProbeSource(const std::string& videoPath, Tffinfo& info, const MessagePump& pump = {});

}  // namespace orvanta
