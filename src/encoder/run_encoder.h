#pragma once

#include <functional>
#include <string>

#include "encoder/command_line.h"

namespace orvanta {

// How one encoder run ended.
enum class RunOutcome {
    Ended,      // the encoder ended by itself
    Stopped,    // the chunk hook asked to stop
    Cancelled,  // the cancel query said yes; the encoder was killed at once
    Failed,     // a step of the runner failed; see RunResult::code
};

enum class ChunkAnswer { Continue, Stop };

// Called for every chunk read (at most 512 bytes, cut at its first NUL), in order, with the chunk
// handed over just before (empty for the first), so a marker split between two reads is found.
using ChunkHook =
    std::function<ChunkAnswer(const std::string& previous, const std::string& current)>;
using CancelQuery = std::function<bool()>;
// Keeps the windows alive between polls.
using MessagePump = std::function<void()>;

struct RunResult {
    RunOutcome outcome = RunOutcome::Failed;
    std::string code;     // prefix + failed step digit when Failed, else empty
    int exitStatus = -1;  // the encoder's exit status when Ended, else -1
    int signal = 0;       // the signal that ended the encoder when Ended by one, else 0
};

// The largest chunk handed to a hook.
inline constexpr std::size_t kMaxChunkBytes = 512;

// Runs one encoder command line to its end, handing its output (stdout and stderr together) to
// `onChunk` and calling `pump` after every poll. Failure codes are `codePrefix` followed by the
// failed step: 1 creating the pipe, 2 starting the encoder, 3 looking into the pipe, 4 reading.
// On every way out, an exception from a hook included, the encoder is killed if it still runs and
// reaped, and every descriptor of the run is closed.
RunResult RunEncoder(const CommandLine& commandLine, const std::string& codePrefix,
                     const ChunkHook& onChunk, const CancelQuery& shouldCancel = {},
                     const MessagePump& pump = {});

}  // namespace orvanta
