#include "encoder/run_encoder.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "encoder/encoder_process.h"

namespace orvanta {

namespace {

// How long a poll that finds nothing to read waits for output before pumping again: short enough
// that the windows stay responsive, long enough that an idle run costs no CPU to speak of.
constexpr std::chrono::milliseconds kIdleWait{8};

// Room for a full read plus the NUL stored after it.
constexpr std::size_t kReadBufferBytes = 535;

enum class FailedStep { Peek = 3, Read = 4 };

// One run's polling: reads the pipe, hands chunks over and decides how the run ended.
class Poller {
public:
    Poller(EncoderProcess& process, std::string codePrefix, const ChunkHook& onChunk)
        : process_(process),
          codePrefix_(std::move(codePrefix)),
          onChunk_(onChunk),
          buffer_(kReadBufferBytes, '\0') {}

    // One poll without the cancel query and the pump; a result when the run ends here.
    std::optional<RunResult> poll() {
        const std::optional<std::size_t> waiting = process_.bytesWaiting();
        if (!waiting) {
            return failed(FailedStep::Peek);
        }
        if (*waiting > 0) {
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

    std::optional<RunResult> handOverChunk() {
        const std::optional<std::size_t> count = process_.read(buffer_.data(), kMaxChunkBytes);
        if (!count) {
            return failed(FailedStep::Read);
        }
        buffer_[*count] = '\0';
        std::string chunk(buffer_.data(), std::strlen(buffer_.data()));
        if (onChunk_(previous_, chunk) == ChunkAnswer::Stop) {
            return RunResult{RunOutcome::Stopped, {}};
        }
        previous_ = std::move(chunk);
        return std::nullopt;
    }

    // What the encoder wrote in its last instant may still lie in the pipe: hand all of it over
    // before reporting the end, so no output is lost.
    RunResult drainAfterEnd(int exitStatus) {
        for (;;) {
            const std::optional<std::size_t> waiting = process_.bytesWaiting();
            if (!waiting) {
                return failed(FailedStep::Peek);
            }
            if (*waiting == 0) {
                return {RunOutcome::Ended, {}, exitStatus};
            }
            if (std::optional<RunResult> end = handOverChunk()) {
                return *end;
            }
        }
    }

    EncoderProcess& process_;
    const std::string codePrefix_;
    const ChunkHook& onChunk_;
    std::vector<char> buffer_;
    std::string previous_;
};

}  // namespace

RunResult RunEncoder(const CommandLine& commandLine, const std::string& codePrefix,
                     const ChunkHook& onChunk, const CancelQuery& shouldCancel,
                     const MessagePump& pump) {
    EncoderProcess::StartResult started = EncoderProcess::start(commandLine);
    if (!started.process) {
        return {RunOutcome::Failed,
                codePrefix + std::to_string(static_cast<int>(started.failedStep))};
    }
    // Owning the process here means that leaving this function any way at all, an exception from
    // a hook or the pump included, kills the encoder if it still runs, reaps it and closes the
    // pipe.
    const std::unique_ptr<EncoderProcess> process = std::move(started.process);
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
