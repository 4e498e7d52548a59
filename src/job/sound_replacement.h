#pragma once

#include <optional>
#include <string>
#include <utility>

#include "encoder/command_line.h"
#include "job/correction_job.h"
#include "job/safe_output.h"
#include "media/media_info.h"

namespace orvanta {

// A video's sound replaced by a separate recording of the same moments.
struct SoundReplacement {
    std::string recordingPath;
    // The recording's time at the video's start, in seconds; negative when it starts later.
    double recordingOffset = 0;
    // How much faster the recording's clock runs, in percent: the recording is that much longer
    // than the video for the same span.
    double driftPercent = 0;
    // The video's own sound follows as a second track, titled "Camera".
    bool keepOriginalSound = false;
    // The recording's length in seconds, 0 when unknown: where it leaves the picture silent is
    // said with the success.
    double recordingSeconds = 0;
};

// Where the video's first picture runs on the output's time line, in seconds.
struct PictureSpan {
    double start = 0;
    double end = 0;
};

// The rate the placed sound is made at.
inline constexpr int kPlacedSoundRate = 48000;

// The title of the video's own sound where it is kept.
inline constexpr char kCameraTrackTitle[] = "Camera";

// The picture's span from the encoder's packet list of one stream, for example
//
//   #tb 0: 1/12800
//   #media_type 0: video
//   0,      -1024,          0,      512,     2496, 0x36887e18
//   0,       -512,        512,      512,      201, 0xe61d5a89, F=0x0
//
// (stream, decoding time, presentation time, duration, size, checksum; times in the time base
// "tb"): the earliest presentation time to the end of the latest packet. Nothing when the list
// holds no packet or no time base.
std::optional<PictureSpan> ReadPictureSpan(const std::string& packetList);

// The command that lists the packets of the video's first picture, copied and not decoded:
//
//   <encoder> -i "<video>" -y -map 0:v:0 -c copy -f framecrc "<list>"
CommandLine BuildPictureListCommandLine(const std::string& encoderPath,
                                        const std::string& videoPath, const std::string& listPath);

// That list as one more output of a command line that reads the video as its input 0:
//
//   -map 0:v:0 -c copy -f framecrc "<list>"
void AddPictureListOutput(CommandLine& line, const std::string& listPath);

// The filter that places the recording (input 1's first sound) on the video's time line: its
// time 0 made the first sample, at 48 kHz, played faster or slower to take out the drift, moved
// so that the recording's time `recordingOffset` falls on the video's start (silence before it
// where it starts later), and cut to the picture's span, padded with silence where the
// recording ends first, for example
//
//   [1:a:0]aresample=async=1:first_pts=0,aresample=48000,asetrate=480069600,
//   aresample=480000000,asetrate=48000,atrim=start_sample=592573,asetpts=PTS-STARTPTS,apad,
//   atrim=start_sample=0:end_sample=1440000[sound]
std::string PlacedSoundFilter(const SoundReplacement& replacement, const PictureSpan& span);

// The stretch of the picture's time that the placed recording covers; nothing where it covers
// none of the picture, or its offset is farther than kFarthestOffset (or no number).
inline constexpr double kFarthestOffset = 86400;  // s: a day, beyond any one recording's file
struct RecordingCover {
    double start = 0;
    double end = 0;
};
std::optional<RecordingCover> CoveredSpan(const SoundReplacement& replacement,
                                          const PictureSpan& span);

// Where the placed recording leaves the picture silent, said with the success: "The recording
// covers the picture from 12.0 s to 60.0 s (48.0 of 60.0 s); the sound is silent before
// 12.0 s."; empty where it covers the whole picture but for less than kSilenceUnheard.
inline constexpr double kSilenceUnheard = 0.1;  // s: about two frames, a gap no one hears
std::string CoverageText(const RecordingCover& cover, const PictureSpan& span);

// Why a recording placed at this offset cannot replace the sound, or empty: "At this offset the
// recording (120.0 s long) lies wholly outside the picture (0.0 s to 60.0 s)."
std::string OffsetProblemText(const SoundReplacement& replacement, const PictureSpan& span);

// The whole job: the picture and every picture, subtitle and chapter of the video copied, the
// placed recording as the first sound, encoded for the output's container, and the video's own
// sound as a second track titled "Camera" when it is kept.
//
//   <encoder> -i "<video>" -i "<recording>" -y -filter_complex "<placed>" -map 0:v
//   -map [sound] -map 0:s? -map_metadata 0 -map_chapters 0 -c:v copy -c:s mov_text
//   -c:a:0 aac -b:a:0 256k -aac_coder:a:0 fast "<out>.mp4"
CommandLine BuildSoundReplacementCommandLine(const SoundReplacement& replacement,
                                             const MediaInfo& video, const PictureSpan& span,
                                             const std::string& outputPath,
                                             const std::string& encoderPath);

// The request for the job: through the same temporary output and checks as every job, saying
// with its success where the recording leaves the picture silent.
JobRequest PrepareSoundReplacement(const SoundReplacement& replacement, const MediaInfo& video,
                                   const PictureSpan& span, SafeOutput output,
                                   const std::string& encoderPath);

}  // namespace orvanta
