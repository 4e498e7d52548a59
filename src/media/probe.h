#pragma once

#include <string>

#include "encoder/command_line.h"
#include "encoder/run_encoder.h"
#include "media/list_content.h"
#include "media/media_info.h"

namespace orvanta {

// <encoder> -i "<video>": the encoder describes its input and ends without writing anything.
CommandLine BuildProbeCommandLine(const std::string& encoderPath, const std::string& videoPath);

struct ProbeResult {
    bool ok = false;
    // When not ok: "011".."014", "No duration!", or why the source is no file to read; empty when
    // cancelled.
    std::string code;
    bool cancelled = false;  // the cancel query ended the encoder
    std::string transcript;  // what the encoder printed, verbatim, up to its first megabyte
};

// Reads the encoder's own words describing its input (its echoes of names and tags left out) as
// the probe does: fills `info` and returns why the input is no video to work on ("No duration!",
// or a list's problem), empty when it is one.
std::string ReadInputDescription(const std::string& words, MediaInfo& info);

// Runs the encoder on the video and fills `info` from what it printed, as far as it goes, whenever
// the encoder ran to its end. fileName is left alone.
ProbeResult ProbeMediaInfo(const std::string& videoPath, MediaInfo& info,
                           const MessagePump& pump = {}, const CancelQuery& shouldCancel = {});

// The probe as loading a video runs it: a source SourceFileProblem refuses (no regular file, a
// list) is refused before any encoder runs; a failed probe is tried once more, and the second
// result stands.
ProbeResult ProbeSource(const std::string& videoPath, MediaInfo& info, const MessagePump& pump = {},
                        const CancelQuery& shouldCancel = {});

}  // namespace orvanta
