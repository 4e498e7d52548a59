#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "job/job_run.h"
#include "measure/map_against_copy.h"
#include "measure/measure_tracks.h"
#include "measure/suggestion.h"
#include "media/media_info.h"

namespace orvanta {

// A video longer than this is measured first in its opening minutes, and the rest only when
// those do not answer.
inline constexpr double kFirstPassSeconds = 120;
inline constexpr double kOnePassUpTo = 180;

// The spans a video of `seconds` is measured in, one pass after the other.
std::vector<MeasuringSpan> MeasuringPasses(double seconds);

// What the progress shows of the pass that runs, for example
// "Measuring sound and picture: the first 2 minutes...".
std::string MeasuringPassWords(std::size_t pass, std::size_t passes);

struct SuggestProgress {
    JobProgress reading;  // of the run now going, its gauge over the whole measuring
    std::size_t pass = 0;
    std::size_t passes = 1;
    MeasuringSpan span;  // of this pass
};

struct SuggestOutcome {
    JobVerdict verdict = JobVerdict::Failed;  // of the measuring runs
    std::string failureText;                  // the encoder's words on why a run failed
    std::string failedFile;                   // the fileName of the file whose run failed
    Suggestion suggestion;                    // when the runs succeeded
};

// Measures the source the probe described, and the copy in step when one is given, and suggests
// the correction: the one way both the windows and orvanta-cli do it. A long video is measured
// in passes (MeasuringPasses); the gauge runs once over every run that may come.
SuggestOutcome SuggestCorrection(const MediaInfo& source, const std::optional<MediaInfo>& copy,
                                 const std::string& encoderPath,
                                 const std::function<void(const SuggestProgress&)>& onProgress,
                                 const CancelQuery& shouldCancel, const MessagePump& pump);

struct MapOutcome {
    JobVerdict verdict = JobVerdict::Failed;  // of the measuring runs
    std::string failureText;                  // the encoder's words on why a run failed
    std::string failedFile;                   // the fileName of the file whose run failed
    MapSuggestion map;                        // when the runs succeeded
};

// Measures the whole of the source and of the copy in step and suggests the correction as a map of
// pieces (SuggestMapAgainstCopy). Progress, cancel and pump as for SuggestCorrection.
MapOutcome SuggestMapCorrection(const MediaInfo& source, const MediaInfo& copy,
                                const std::string& encoderPath,
                                const std::function<void(const SuggestProgress&)>& onProgress,
                                const CancelQuery& shouldCancel, const MessagePump& pump);

}  // namespace orvanta
