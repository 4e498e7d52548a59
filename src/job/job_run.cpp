#include "job/job_run.h"

#include <algorithm>

namespace orvanta {

namespace {

bool isBlankLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// A line longer than this is cut to its end: it only has to say what went wrong.
constexpr std::size_t kLongestLine = 1024;

}  // namespace

JobOutcome DecideJobOutcome(const RunResult& run, bool sawProgress,
                            const std::string& failureMarker, const std::string& lastOutputLine) {
    switch (run.outcome) {
        case RunOutcome::Cancelled:
            return {JobVerdict::Cancelled, {}};
        case RunOutcome::Failed:
            return {JobVerdict::Failed, run.code};
        case RunOutcome::Stopped:
            return {JobVerdict::Failed, failureMarker};
        case RunOutcome::Ended:
            break;
    }
    if (run.exitStatus != 0) {
        return {JobVerdict::Failed, lastOutputLine};
    }
    return sawProgress ? JobOutcome{JobVerdict::Succeeded, {}} : JobOutcome{JobVerdict::Failed, {}};
}

void LastLine::add(const std::string& chunk) {
    for (const char c : chunk) {
        if (c == '\n' || c == '\r') {
            if (!isBlankLine(partial_)) {
                complete_ = partial_;
            }
            partial_.clear();
        } else if (partial_.size() < kLongestLine) {
            partial_ += c;
        }
    }
}

std::string LastLine::text() const {
    std::string line = isBlankLine(partial_) ? complete_ : partial_;
    const auto notBlank = [](char c) { return static_cast<unsigned char>(c) > 32; };
    line.erase(line.begin(), std::find_if(line.begin(), line.end(), notBlank));
    line.erase(std::find_if(line.rbegin(), line.rend(), notBlank).base(), line.end());
    return line;
}

JobOutcome RunJob(const CommandLine& commandLine, double totalSeconds,
                  const std::function<void(const JobProgress&)>& onProgress,
                  const CancelQuery& shouldCancel, const MessagePump& pump) {
    bool sawProgress = false;
    std::string failureMarker;
    LastLine lastLine;
    const auto readChunk = [&](const std::string& previous, const std::string& current) {
        lastLine.add(current);
        const ChunkReading reading = ReadJobChunk(previous, current, totalSeconds);
        if (reading.failureMarker) {
            failureMarker = *reading.failureMarker;
            return ChunkAnswer::Stop;
        }
        if (reading.progress) {
            sawProgress = true;
            onProgress(*reading.progress);
        }
        return ChunkAnswer::Continue;
    };
    const RunResult run = RunEncoder(commandLine, "03", readChunk, shouldCancel, pump);
    return DecideJobOutcome(run, sawProgress, failureMarker, lastLine.text());
}

}  // namespace orvanta
