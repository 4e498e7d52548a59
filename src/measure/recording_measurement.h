#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "job/job_run.h"
#include "job/sound_replacement.h"
#include "measure/sound_alignment.h"
#include "media/media_info.h"

namespace orvanta {

// The rate both sounds are decoded at for lining up: an eighth of a millisecond a sample, and
// the peaks are read between samples.
inline constexpr int kAlignmentRate = 8000;

inline constexpr char kVideoWithoutSoundText[] =
    "The video has no sound to line the recording up with.";

struct RecordingMeasurement {
    JobVerdict verdict = JobVerdict::Failed;  // of the decoding run
    std::string failureText;                  // the encoder's words on why it failed
    SoundAlignment alignment;                 // when the run succeeded
    std::optional<PictureSpan> pictureSpan;   // when the run succeeded and found the recording
};

// Decodes the video's first sound and the recording's, whole, mono at 8 kHz and from time 0 as
// the job places them, and lists the packets of the video's picture to find its span, in one
// run of the encoder (one read of each file) through temporary files that are removed again;
// then lines the recording up against the video's sound. A video without sound is refused with
// kVideoWithoutSoundText before any run; a recording found where the video has no picture fails
// as MeasurePictureSpan does. `totalSeconds` is what the gauge's 100 stands for: the longer of
// the two. Progress, cancel and pump as for a job.
RecordingMeasurement MeasureRecording(const MediaInfo& video, const std::string& recordingPath,
                                      double totalSeconds, const std::string& encoderPath,
                                      const std::function<void(const JobProgress&)>& onProgress,
                                      const CancelQuery& shouldCancel, const MessagePump& pump);

// The decoding command line, for example
//
//   <encoder> -filter_threads 1 -filter_complex_threads 1 -i "<video>" -i "<recording>" -y
//   -map 0:a:0 -af aresample=async=1:first_pts=0 -ac 1 -ar 8000 -f f32le "<video sound>"
//   -map 1:a:0 -af aresample=async=1:first_pts=0 -ac 1 -ar 8000 -f f32le "<recording sound>"
//   -map 0:v:0 -c copy -f framecrc "<picture list>"
//
// The picture's list is left out when `pictureListPath` is empty. `recordingStream` names the
// recording's sound that is decoded: its first, or a track by its stream index ("1:3").
CommandLine BuildRecordingDecodeCommandLine(
    const std::string& encoderPath, const std::string& videoPath, const std::string& recordingPath,
    const std::string& videoSoundPath, const std::string& recordingSoundPath,
    const std::string& pictureListPath, const std::string& recordingStream = "1:a:0");

// Both sounds decoded for lining up, and the list of the video's picture packets, from one run.
struct DecodedSoundPair {
    JobVerdict verdict = JobVerdict::Failed;  // of the decoding run
    std::string failureText;                  // the encoder's words on why it failed
    std::vector<float> videoSound;            // the video's first sound, mono at kAlignmentRate
    std::vector<float> otherSound;            // the other file's `otherStream`, alike
    std::string pictureList;                  // empty where the video has no picture
};

// Decodes the video's first sound and the other file's `otherStream` ("1:a:0", or "1:3" for its
// stream 3) whole, and lists the packets of the video's picture, in one run of the encoder through
// temporary files that are removed again. Progress, cancel and pump as for a job.
DecodedSoundPair DecodeSoundPair(const MediaInfo& video, const std::string& otherPath,
                                 const std::string& otherStream, double totalSeconds,
                                 const std::string& encoderPath,
                                 const std::function<void(const JobProgress&)>& onProgress,
                                 const CancelQuery& shouldCancel, const MessagePump& pump);

struct PictureSpanOutcome {
    JobVerdict verdict = JobVerdict::Failed;
    std::string failureText;
    std::optional<PictureSpan> span;  // when the run succeeded and listed a picture
};

// Where the video's picture runs, from the list of its packets (copied, not decoded): for an
// offset given rather than measured.
PictureSpanOutcome MeasurePictureSpan(const MediaInfo& video, const std::string& encoderPath,
                                      const CancelQuery& shouldCancel, const MessagePump& pump);

}  // namespace orvanta
