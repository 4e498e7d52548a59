#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>

#include "encoder/command_line.h"

namespace orvanta {

// One started encoder with its output pipe: the platform seam under RunEncoder. A back end reports
// each step's failure; RunEncoder turns them into codes. Destroying the object kills the encoder
// if it still runs, reaps it and closes every handle.
class EncoderProcess {
public:
    // Which step of starting failed, numbered as in the failure codes.
    enum class StartStep { CreatePipe = 1, StartProcess = 2 };

    struct StartResult {
        std::unique_ptr<EncoderProcess> process;  // null when a step failed
        StartStep failedStep = StartStep::CreatePipe;
    };

    // Starts the command line hidden, stdout and stderr into one pipe, stdin from nothing.
    static StartResult start(const CommandLine& commandLine);

    virtual ~EncoderProcess() = default;

    // Number of bytes waiting in the pipe without blocking, or nothing when the look failed.
    virtual std::optional<std::size_t> bytesWaiting() = 0;

    // Reads up to `capacity` waiting bytes; nothing when the read failed.
    virtual std::optional<std::size_t> read(char* buffer, std::size_t capacity) = 0;

    // The exit status once the encoder has ended (128 + signal for a crash), else nothing.
    virtual std::optional<int> exitStatus() = 0;

    // The signal that ended the encoder, once it has ended; 0 when it exited by itself (and
    // always on Windows, which has no signals).
    virtual int endingSignal() const = 0;

    // Blocks for at most `timeout` until output arrives, so an idle run does not spin.
    virtual void waitForOutput(std::chrono::milliseconds timeout) = 0;

    // Ends the encoder at once and reaps it.
    virtual void terminate() = 0;
};

}  // namespace orvanta
