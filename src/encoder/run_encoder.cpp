#include "encoder/run_encoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/child_process.h"

namespace orvanta {

namespace {

// How long a poll that finds nothing to read waits for output before pumping again: short enough
// that the windows stay responsive, long enough that an idle run costs no CPU to speak of.
constexpr std::chrono::milliseconds kIdleWait{8};

// Output is taken from the pipe in blocks of this size and handed over in chunks of at most
// kMaxChunkBytes, so a chatty encoder costs one system call per block instead of per chunk.
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;

enum class FailedStep { Peek = 3, Read = 4 };

// One run's polling: reads the pipe, hands chunks over and decides how the run ended.
class Poller {
public:
    Poller(ChildProcess& process, std::string codePrefix, const ChunkHook& onChunk)
        : process_(process),
          codePrefix_(std::move(codePrefix)),
          onChunk_(onChunk),
          block_(kBlockBytes) {}

    // One poll without the cancel query and the pump; a result when the run ends here.
    std::optional<RunResult> poll() {
        const std::optional<bool> waiting = outputWaiting();
        if (!waiting) {
            return failed(FailedStep::Peek);
        }
        if (*waiting) {
            return handOverChunk();
        }
        if (const std::optional<int> status = process_.exitStatus()) {
            return drainAfterEnd(*status);
        }
        process_.waitForOutput(kIdleWait);
        return std::nullopt;
    }

private:
    RunResult failed(FailedStep step) const {
        return {RunOutcome::Failed, codePrefix_ + std::to_string(static_cast<int>(step))};
    }

    // Whether output waits, in the block already read or in the pipe; nothing when the look failed.
    std::optional<bool> outputWaiting() {
        if (blockBegin_ < blockEnd_) {
            return true;
        }
        const std::optional<std::size_t> inPipe = process_.bytesWaiting();
        if (!inPipe) {
            return std::nullopt;
        }
        return *inPipe > 0;
    }

    // Hands the next chunk to the hook, reading a new block first when the last one is used up.
    std::optional<RunResult> handOverChunk() {
        if (blockBegin_ == blockEnd_) {
            const std::optional<std::size_t> count = process_.read(block_.data(), block_.size());
            if (!count) {
                return failed(FailedStep::Read);
            }
            blockBegin_ = 0;
            blockEnd_ = *count;
        }
        const std::size_t size = std::min(kMaxChunkBytes, blockEnd_ - blockBegin_);
        const char* start = block_.data() + blockBegin_;
        blockBegin_ += size;
        // The chunk ends at its first NUL; the rest of that read is dropped.
        const char* nul = static_cast<const char*>(std::memchr(start, '\0', size));
        current_.assign(start, nul != nullptr ? nul : start + size);
        if (onChunk_(previous_, current_) == ChunkAnswer::Stop) {
            return RunResult{RunOutcome::Stopped, {}};
        }
        std::swap(previous_, current_);
        return std::nullopt;
    }

    // What the encoder wrote in its last instant may still lie in the pipe: hand all of it over
    // before reporting the end, so no output is lost.
    RunResult drainAfterEnd(int exitStatus) {
        for (;;) {
            const std::optional<bool> waiting = outputWaiting();
            if (!waiting) {
                return failed(FailedStep::Peek);
            }
            if (!*waiting) {
                return {RunOutcome::Ended, {}, exitStatus, process_.endingSignal()};
            }
            if (std::optional<RunResult> end = handOverChunk()) {
                return *end;
            }
        }
    }

    ChildProcess& process_;
    const std::string codePrefix_;
    const ChunkHook& onChunk_;
    std::vector<char> block_;
    std::size_t blockBegin_ = 0;
    std::size_t blockEnd_ = 0;
    std::string previous_;
    std::string current_;
};

}  // namespace

RunResult RunEncoder(const CommandLine& commandLine, const std::string& codePrefix,
                     const ChunkHook& onChunk, const CancelQuery& shouldCancel,
                     const MessagePump& pump) {
    ChildCommand command{{}, commandLine.text()};
    for (const CommandLine::Argument& argument : commandLine.arguments()) {
        command.arguments.push_back(argument.text);
    }
    ChildProcess::StartResult started = ChildProcess::start(command);
    if (!started.process) {
        return {RunOutcome::Failed,
                codePrefix + std::to_string(static_cast<int>(started.failedStep))};
    }
    // Owning the process here means that leaving this function any way at all, an exception from
    // a hook or the pump included, kills the encoder if it still runs, reaps it and closes the
    // pipe.
    const std::unique_ptr<ChildProcess> process = std::move(started.process);
    Poller poller(*process, codePrefix, onChunk);
    for (;;) {
        if (shouldCancel && shouldCancel()) {
            process->terminate();
            return {RunOutcome::Cancelled, {}};
        }
        if (std::optional<RunResult> end = poller.poll()) {
            return *end;
        }
        if (pump) {
            pump();
        }
    }
}

}  // namespace orvanta
