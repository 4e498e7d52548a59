#pragma once

#include <functional>
#include <optional>
#include <string>

#include "job/job_run.h"
#include "measure/suggestion.h"
#include "media/media_info.h"

namespace orvanta {

struct SuggestOutcome {
    JobVerdict verdict = JobVerdict::Failed;  // of the measuring runs
    std::string failureText;                  // the encoder's words on why a run failed
    std::string failedFile;                   // the FileName of the file whose run failed
    Suggestion suggestion;                    // when the runs succeeded
};

// Measures the source the probe described, and the copy in step when one is given, and suggests
// the correction: the one way both the windows and orvanta-cli do it. The progress gauge runs
// once over both runs.
SuggestOutcome SuggestCorrection(const Tffinfo& source, const std::optional<Tffinfo>& copy,
                                 const std::string& encoderPath,
                                 const std::function<void(const JobProgress&)>& onProgress,
                                 const CancelQuery& shouldCancel, const MessagePump& pump);

}  // namespace orvanta
