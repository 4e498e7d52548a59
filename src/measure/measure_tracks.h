#pragma once

#include <functional>
#include <string>

#include "job/job_run.h"
#include "measure/suggestion.h"
#include "media/media_info.h"

namespace orvanta {

// The longest stretch of a video that is measured, from its start, in seconds.
inline constexpr double kLongestMeasuredSeconds = 600;

struct MeasureOutcome {
    JobVerdict verdict = JobVerdict::Failed;
    std::string failureText;  // the encoder's words on why, for a failure
    MeasuredTracks tracks;
};

// Decodes the video the probe described in `info` with the encoder, at most its first ten
// minutes, into what the measurement reads: the sound as 8 kHz mono samples and the picture as
// 32 x 18 grey frames 100 times a second, both from time 0 (a stream that starts later is padded),
// through temporary files that are removed again. Progress, cancel and pump as for a job.
MeasureOutcome MeasureTracks(const Tffinfo& info, const std::string& encoderPath,
                             const std::function<void(const JobProgress&)>& onProgress,
                             const CancelQuery& shouldCancel, const MessagePump& pump);

// The measuring command line, for example
//
//   <encoder> -skip_loop_filter all -flags2 +fast -t 600 -i "<in>" -y -map 0:a:0
//   -af aresample=async=1:first_pts=0 -ac 1 -ar 8000 -f f32le "<sound>" -map 0:v:0
//   -vf scale=32:18:flags=area,format=gray,fps=100:start_time=0
//   -f rawvideo "<picture>"
CommandLine BuildMeasureCommandLine(const std::string& encoderPath, const std::string& source,
                                    const std::string& soundPath, const std::string& picturePath);

}  // namespace orvanta
