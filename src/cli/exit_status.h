#pragma once

namespace orvanta::cli {

// What orvanta-cli's exit status tells a script.
enum ExitStatus : int {
    kSuccess = 0,
    kUsage = 2,           // bad arguments, or an output that may not be replaced
    kProbeFailed = 3,     // a source could not be loaded
    kEncoderMissing = 4,  // the encoder check failed
    kJobFailed = 5,
    kNoSuggestion = 6,  // suggest measured, and found no correction it can stand by
    kCancelled = 130,   // Ctrl+C or SIGTERM during a job
};

}  // namespace orvanta::cli
