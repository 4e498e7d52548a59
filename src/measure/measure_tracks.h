#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "job/job_run.h"
#include "measure/frame_list.h"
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

// What the encoder decoded from a span, both from the span's start: the sound as 8 kHz mono
// samples, and the picture as the 32 x 18 grey frames that show on a grid of 100 slots a second,
// each from its first slot up to the next one's.
struct DecodedTracks {
    std::vector<float> sound;              // -1..1
    std::vector<std::uint8_t> frames;      // 32 x 18 bytes a frame
    std::vector<std::int64_t> firstSlots;  // one a frame, rising, the first 0
    std::int64_t gridEnd = 0;              // the slot where the last frame stops showing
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

// Where the files of one measuring run go: the sound, the picture's frames, and their times.
struct MeasuringFiles {
    std::string sound;
    std::string picture;
    std::string frameList;
};

// The measuring command line, for example
//
//   <encoder> -filter_threads 1 -filter_complex_threads 1 -skip_loop_filter all -flags2 +fast
//   -ss 120 -t 480 -i "<in>" -y -map 0:a:0
//   -af aresample=async=1:first_pts=0 -ac 1 -ar 8000 -f f32le "<sound>"
//   -filter_complex [0:v:0]scale=32:18:flags=area,format=gray,split[frames][times]
//   -map [frames] -fps_mode passthrough -enc_time_base 1/1000000 -f rawvideo "<picture>"
//   -map [times] -fps_mode passthrough -enc_time_base 1/1000000 -c:v rawvideo
//   -f framecrc "<frame list>"
//
// without "-ss" for a span from the start; `soundStream` ("0:2") names another sound track than
// the first. Each frame is written once, as the video has it, and the list says when it shows:
// writing the picture on a grid of its own, a few times over, cost a tenth of a bare decode.
CommandLine BuildMeasureCommandLine(const std::string& encoderPath, const std::string& source,
                                    const MeasuringSpan& span, const MeasuringFiles& files,
                                    const std::string& soundStream = "0:a:0");

// The frames of `listed` that show on the grid (a frame that another replaces in its slot never
// does), each from its first slot, the first from 0: the picture as the encoder's own frame rate
// filter would repeat it. Nothing when the list does not count the frames written, `frameBytes`
// bytes each.
std::optional<DecodedTracks> PictureOnGrid(std::vector<std::uint8_t> frames,
                                           const FramesOnGrid& listed, std::size_t frameBytes);

}  // namespace orvanta
