#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoder/run_encoder.h"
#include "job/progress_reader.h"

namespace orvanta {

enum class JobVerdict { Succeeded, Failed, Cancelled };

struct JobOutcome {
    JobVerdict verdict = JobVerdict::Failed;
    // For a failure: the marker found, the runner's code, or the encoder's words on why.
    std::string failureText;
    // The encoder's last progress time, in seconds.
    double lastProgressSeconds = {};
    // The last error the encoder reported on the way (for a success, a damaged source), or empty.
    std::string reportedError = {};
    // The encoder described the output it wrote as holding a picture and a sound stream.
    bool describedPictureAndSound = false;
    // For a failure: what the output's container could not hold (ContainerRefusal), or empty.
    std::string containerRefusal = {};
    // For a failure: the input hook ended the job on reading the description of its input.
    bool inputDeclined = false;
    // The encoder's words on failing to write or close its output, whatever its status; empty
    // when it said nothing of the kind.
    std::string outputWriteError = {};
};

// What a job says when its source lacks a track the job shifts.
inline constexpr const char* kNoSoundText = "This video has no sound track to shift.";
inline constexpr const char* kNoPictureText = "This video has no picture to shift.";

// Whether a line of the encoder's own words reports an error, for example
//
//   av_interleaved_write_frame(): No space left on device
//   [h264 @ 0x5581c0] error while decoding MB 12 3
//
// The closing "Conversion failed!" is no cause and does not count, nor does a progress line.
bool IsEncoderErrorLine(std::string_view line);

// Whether a line says the encoder could not write or close its output, as ffmpeg says after
// a full disk, where its status may still be 0:
//
//   av_interleaved_write_frame(): No space left on device
//   Error writing trailer of out.mp4: No space left on device
//   Error closing file out.mp4: No space left on device
//
// (the names are read past before the line comes here).
bool IsOutputWriteErrorLine(std::string_view line);

// The missing track a line such as "Stream map '1:a' matches no streams." names: kNoSoundText
// for a sound stream, kNoPictureText for a picture, else empty.
std::string MissingStreamText(std::string_view line);

// What a line says the output's container cannot hold, or empty when it says nothing of the kind:
//
//   [mp4 @ 0x55a3] Could not find tag for codec vp8 in stream #0, codec not currently supported
//   in container                                    -> "the source's vp8 track"
//   [webm @ 0x55c8] Only VP8 or VP9 or AV1 video and Vorbis or Opus audio and WebVTT subtitles
//   are supported for WebM.                         -> "the source's tracks other than VP8, ..."
//   [avi @ 0x55e6] Subtitle streams other than DivX XSUB is not implemented. ...
//                                                   -> "the source's subtitles"
//   Error initializing output stream 0:2 -- Subtitle encoding currently only possible from text
//   to text or bitmap to bitmap                     -> "the source's picture subtitles"
//
// The encoder's closing line, "Error initializing output stream 0:1 -- ", names no cause.
std::string ContainerRefusal(std::string_view line);

// The message for a container that cannot hold a track: "A .mp4 file cannot hold the source's
// vp8 track. MKV keeps every track."
std::string ContainerRefusalText(const std::string& outputPath, const std::string& refusal);

// The encoder's own words, line by line (ended by "\n" or "\r"), reduced to what a message
// needs: the last non-empty line and the last line that reports an error; and whether the
// output it described holds a picture and a sound stream, as in
//
//   Output #0, mp4, to 'out.mp4':
//     Metadata:
//       encoder         : Lavf59.27.100
//     Stream #0:0(und): Video: h264 (High) (avc1 / 0x31637661), yuv420p, 1280x720, q=2-31
//     Stream #0:1(und): Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz, stereo, fltp, 128 kb/s
//   Stream mapping:
//
// A stream line stands two spaces in; tags stand deeper, so no tag can pass for one.
class EncoderReport {
public:
    void add(const std::string& words);
    std::string lastLine() const;
    const std::string& errorLine() const { return errorLine_; }
    bool describedOutputWithPictureAndSound() const { return outputPicture_ && outputSound_; }
    // What the container cannot hold, from the first line that said so; else, where the muxer
    // refused the header without a word and the encoder named only the output stream, that
    // stream's track as the source described it; empty when neither.
    std::string containerRefusal() const;
    // The first line that said the output could not be written or closed; empty when none did.
    const std::string& outputWriteError() const { return outputWriteError_; }

private:
    void finishLine();
    void readOutputDescription(const std::string& line);
    void readStreamNumbers(const std::string& line);

    std::string partial_;   // the line being written
    std::string complete_;  // the last finished non-empty line
    std::string errorLine_;
    bool inOutput_ = false;  // between "Output #" and the next line that is not indented
    bool outputPicture_ = false;
    bool outputSound_ = false;
    std::string containerRefusal_;
    std::string outputWriteError_;
    // For a header the muxer refused unexplained ("Could not write header ... Operation not
    // permitted", then "Error initializing output stream 0:1 -- "): the output stream named, the
    // source stream mapped to it, and each source stream's codec.
    bool headerRefused_ = false;
    std::optional<int> refusedOutputStream_;
    std::map<int, int> sourceOfOutputStream_;
    std::map<int, std::string> sourceCodecs_;
    bool inInput_ = false;  // between "Input #0" and the next line that is not indented
};

// How a job ended, decided in one place: it succeeded only when the encoder ended by itself
// with status 0 after at least one progress line. A failure says why in the encoder's own
// words: the signal that ended it, the missing track, its last error line, else its last line.
JobOutcome DecideJobOutcome(const RunResult& run, bool sawProgress,
                            const std::string& failureMarker, const EncoderReport& report);

// Reads the encoder's description of the job's input (InputDescriptionReader): gives the job's
// total in seconds, or nothing to end the job there.
using InputHook = std::function<std::optional<double>(const std::string& description)>;

// Runs the job's command line with the code prefix "03", reporting each progress reading. The
// names the encoder was given (source, output) are not its words: they are read past, as are
// the source's tags. With an input hook, the total is the one the hook gives once the encoder
// has described its input.
JobOutcome RunJob(const CommandLine& commandLine, double totalSeconds,
                  const std::vector<std::string>& echoedNames,
                  const std::function<void(const JobProgress&)>& onProgress,
                  const CancelQuery& shouldCancel, const MessagePump& pump,
                  const InputHook& onInputDescribed = {});

}  // namespace orvanta
