#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

// What starts a child: its program and arguments one by one, as POSIX spawns them, and the same as
// one command text, as Windows' CreateProcessA takes it.
struct ChildCommand {
    std::vector<std::string> arguments;  // the program first
    std::string text;
};

// One started program with its output pipe: the platform seam under RunEncoder. A back end reports
// each step's failure; RunEncoder turns them into codes. Destroying the object kills the child
// if it still runs, reaps it and closes every handle.
class ChildProcess {
public:
    // Which step of starting failed, numbered as in the failure codes.
    enum class StartStep { CreatePipe = 1, StartProcess = 2 };

    struct StartResult {
        std::unique_ptr<ChildProcess> process;  // null when a step failed
        StartStep failedStep = StartStep::CreatePipe;
    };

    // Starts the command line hidden, stdout and stderr into one pipe, stdin from nothing.
    static StartResult start(const ChildCommand& command);

    virtual ~ChildProcess() = default;

    // Number of bytes waiting in the pipe without blocking, or nothing when the look failed.
    virtual std::optional<std::size_t> bytesWaiting() = 0;

    // Reads up to `capacity` waiting bytes; nothing when the read failed.
    virtual std::optional<std::size_t> read(char* buffer, std::size_t capacity) = 0;

    // The exit status once the child has ended (128 + signal for a crash), else nothing.
    virtual std::optional<int> exitStatus() = 0;

    // The signal that ended the child, once it has ended; 0 when it exited by itself (and
    // always on Windows, which has no signals).
    virtual int endingSignal() const = 0;

    // Blocks for at most `timeout` until output arrives, so an idle run does not spin.
    virtual void waitForOutput(std::chrono::milliseconds timeout) = 0;

    // Ends the child at once and reaps it.
    virtual void terminate() = 0;
};

}  // namespace orvanta
