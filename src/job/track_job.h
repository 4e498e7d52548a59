#pragma once

#include <optional>
#include <string>

#include "encoder/command_line.h"
#include "job/correction_settings.h"
#include "job/job_command.h"
#include "media/media_info.h"

namespace orvanta {

// The codec option that keeps a subtitle track of `codec` in the output's container: "copy"
// where the container holds it as it is, "mov_text" for a text track into MP4's family, "srt" for
// MP4's text into Matroska's; nothing where the container cannot hold it (picture subtitles but
// DVD's in MP4).
std::optional<std::string> KeptSubtitleCodec(const std::string& outputPath,
                                             const std::string& codec);

// Why `number` cannot name a sound track of `info` to `option` ("--track"), or nothing when it
// can: "--track 7: the source has no track 7 (its tracks are numbered 0 to 3: see probe
// --tracks).", "--track 0: track 0 is a picture track; --track names sound tracks only."
std::optional<std::string> SoundTrackFault(const MediaInfo& info, int number,
                                           const std::string& option);

// Who reads a fault: the terminal's user, who chose the tracks by options (--track,
// --copy-video), or the windows', who chose them by ticks and set the rest by controls.
enum class FaultReader { Terminal, Windows };

// Why a correction of chosen sound tracks (settings.soundTracks) cannot be written from `info`
// into `outputPath`, in words for the user, or nothing when it can: a number that is no track of
// the file or no sound track, a job that encodes the picture or changes its speed (every track
// follows the picture), a one-minute test, an output that is neither MP4 nor Matroska, a
// subtitle track the output cannot hold. The words name what `reader` set: "--track needs
// --copy-video: ..." for the terminal, "Moving only the ticked sound tracks needs \"Copy the
// picture (no re-encode)\": ..." for the windows.
std::optional<std::string> TrackChoiceFault(const CorrectionSettings& settings,
                                            const MediaInfo& info, const std::string& outputPath,
                                            bool testFix,
                                            FaultReader reader = FaultReader::Terminal);

// The job that moves the chosen sound tracks alone, copying the picture, for example (track 2
// made 0.2 s earlier, in Matroska):
//
//   <encoder> -i "<in>" -y -map 0:0 -map 0:1 -map 0:2 -map 0:3 -map_metadata 0
//   -map_chapters 0 -c:0 copy -c:1 copy -c:2 copy -bsf:2
//   setts=ts=TS+round(-0.2/TB),noise=drop=lt(pts\,0) -c:3 copy -bsf:3
//   setts=ts=TS+round(-0.2/TB),noise=drop=lt(pts\,0) -write_crc32 0 "<out>.mkv"
//
// The source is read once and every track keeps its number. The tracks not moved keep their
// packets and times; the moved ones, and the subtitles unless they stay with the picture, have
// the sound's shift added to their packets' times. Matroska holds no time before 0: what a track
// moved earlier has there is dropped, packet by packet, so that no other track is moved to make
// room. MP4 keeps it in an edit list, whose times are counted in the first moved track's samples
// ("-movie_timescale 48000") so that they land to the sample.
CommandLine BuildTrackJobCommandLine(const CorrectionSettings& settings, const MediaInfo& info,
                                     const std::string& outputPath, const std::string& encoderPath,
                                     OutputFile outputFile = OutputFile::AsNamed);

// Said with the success of such a job: "Sound track 2 plays 0.20 s earlier than in the file; the
// other tracks are copied as they were. The subtitles keep their place against sound track 2."
// (or "... stay on the picture."; nothing of subtitles where there are none).
std::string TrackJobResultText(const CorrectionSettings& settings, const MediaInfo& info);

}  // namespace orvanta
