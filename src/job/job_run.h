#pragma once

#include <functional>
#include <string>

#include "encoder/run_encoder.h"
#include "job/progress_reader.h"

namespace orvanta {

enum class JobVerdict { Succeeded, Failed, Cancelled };

struct JobOutcome {
    JobVerdict verdict = JobVerdict::Failed;
    // For a failure: the marker found, the runner's code, or the encoder's last output line.
    std::string failureText;
};

// How a job ended, decided in one place: it succeeded only when the encoder ended by itself with
// status 0 after at least one progress line.
JobOutcome DecideJobOutcome(const RunResult& run, bool sawProgress,
                            const std::string& failureMarker, const std::string& lastOutputLine);

// Keeps the last non-empty line of a stream of chunks, and nothing more of it.
class LastLine {
public:
    void add(const std::string& chunk);
    std::string text() const;

private:
    std::string partial_;   // the line being written
    std::string complete_;  // the last finished non-empty line
};

// Runs the job's command line with the code prefix "03", reporting each progress reading.
JobOutcome RunJob(const CommandLine& commandLine, double totalSeconds,
                  const std::function<void(const JobProgress&)>& onProgress,
                  const CancelQuery& shouldCancel, const MessagePump& pump);

}  // namespace orvanta
