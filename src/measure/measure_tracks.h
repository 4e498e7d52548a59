#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "job/job_run.h"
#include "measure/suggestion.h"
#include "media/media_info.h"

namespace orvanta {

// The longest stretch of a video that is measured, from its start, in seconds.
inline constexpr double kLongestMeasuredSeconds = 600;

// A stretch of a video to decode for measuring, in seconds from its start.
struct MeasuringSpan {
    double start = 0;
    double end = kLongestMeasuredSeconds;
};

// What the encoder decoded from a span: the sound as 8 kHz mono samples and the picture as
// 32 x 18 grey frames 100 times a second, both from the span's start.
struct DecodedTracks {
    std::vector<float> sound;          // -1..1
    std::vector<std::uint8_t> frames;  // 32 x 18 bytes a frame
};

struct MeasureOutcome {
    JobVerdict verdict = JobVerdict::Failed;
    std::string failureText;  // the encoder's words on why, for a failure
    DecodedTracks decoded;
};

// Decodes `span` of the video the probe described in `info` with the encoder (a stream that
// starts later is padded; the sound from info.measuredSoundTrack where one is chosen), through
// temporary files that are removed again. Progress, cancel and pump as for a job.
MeasureOutcome DecodeForMeasuring(const MediaInfo& info, const MeasuringSpan& span,
                                  const std::string& encoderPath,
                                  const std::function<void(const JobProgress&)>& onProgress,
                                  const CancelQuery& shouldCancel, const MessagePump& pump);

// Joins the decoding of a later span to that of the earlier one, which ends `seconds` into the
// video: the earlier is first cut or padded to exactly that length, so that every sample and frame
// after the seam keeps its time.
void AppendDecoded(DecodedTracks& earlier, double seconds, const DecodedTracks& later);

// What the measurement reads from the decoded tracks of a video with `frameRate` frames a second.
MeasuredTracks TracksToMeasure(DecodedTracks decoded, double frameRate);

// The measuring command line, for example
//
//   <encoder> -skip_loop_filter all -flags2 +fast -ss 120 -t 480 -i "<in>" -y -map 0:a:0
//   -af aresample=async=1:first_pts=0 -ac 1 -ar 8000 -f f32le "<sound>" -map 0:v:0
//   -vf scale=32:18:flags=area,format=gray,fps=100:start_time=0
//   -f rawvideo "<picture>"
//
// without "-ss" for a span from the start; `soundStream` ("0:2") names another sound track than
// the first.
CommandLine BuildMeasureCommandLine(const std::string& encoderPath, const std::string& source,
                                    const MeasuringSpan& span, const std::string& soundPath,
                                    const std::string& picturePath,
                                    const std::string& soundStream = "0:a:0");

}  // namespace orvanta
