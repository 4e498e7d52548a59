#pragma once

#include <optional>
#include <string>

#include "encoder/command_line.h"
#include "job/correction_settings.h"
#include "media/media_info.h"

namespace orvanta {

// The atempo chain whose factors multiply to exactly percent / 100, each within the 0.5..2 the
// encoder takes: "atempo=2,atempo=1.25" for 250. Empty for 100, and below 20.
std::string AudioTempoChain(double tempoPercent);

// The picture's timestamp factor for a speed: "setpts=0.5*PTS" for 200, empty for 100. With the
// source's frame rate the frames are then chosen by their new times, so the output keeps that
// rate without shifting the picture: "setpts=0.5*PTS,fps=25".
std::string VideoSpeedChain(double motionPercent, const std::string& frameRate = {});

// What the job's output file is: the name as given, where an older file may stand, or a file just
// made for the job and still empty (SafeOutput's pending file).
enum class OutputFile { AsNamed, ReservedEmpty };

// The correcting command line. The source goes in twice, the first copy shifted by the delay;
// the delayed stream is taken from that copy and the other from the second. `testFixStart`, the
// start of a one-minute test as a time code, limits the job to that minute. With copyVideo the
// picture (and at tempo 100 the sound) is copied, every sound and subtitle track, chapter and
// tag of the source is kept, and the speed rescales the picture's timestamps. With sound tracks
// chosen (settings.soundTracks), it is the job BuildTrackJobCommandLine builds. Where the output's
// container keeps the picture clock it is asked for, the copying job over the whole source reads
// it once and moves the picture's timestamps alone, for example
//
//   <encoder> -i "<in>" -y -map 0:v -map 0:a -map 0:s? -map_metadata 0 -map_chapters 0 -c:v copy
//   -time_base:v 1:90000 -bsf:v setts=pts=PTS+0.4/TB:dts=DTS+0.4/TB -c:s mov_text -c:a copy
//   -use_editlist 0 "<out>.mp4"
//
// and elsewhere (AVI, MPEG, ASF), or for a test, it reads the source twice as the encoding job
// does, for example
//
//   <encoder> -itsoffset 0.4 -i "<in>" -i "<in>" -y -map 1:v -map 0:a -map 0:s? -map_metadata 0
//   -map_chapters 1 -c:v copy -c:s copy -c:a copy "<out>.avi"
//
// Read twice, chapters keep the picture's time; without copyVideo they are named only when the
// source has chapters and the sound is the shifted one. The copying job writes into an output
// file reserved for it, still empty, without truncating it ("-truncate 0" before the output).
CommandLine BuildJobCommandLine(const CorrectionSettings& settings, const MediaInfo& info,
                                const std::string& outputPath,
                                const std::optional<std::string>& testFixStart,
                                const std::string& encoderPath,
                                OutputFile outputFile = OutputFile::AsNamed);

// Whether a copying job over the whole source may start before the source is probed: where it
// reads the source once and leaves the sound's coding alone, its command line needs nothing the
// probe tells but whether there are chapters, and the encoder's own description of its input
// tells that as soon as it starts (PrepareCopyJobBeforeProbe).
bool CopyJobCanStartBeforeProbe(const CorrectionSettings& settings, const std::string& outputPath);

// The parts of a job's command line that the correcting job and the job that plays a sync map
// share:
//
// whether the output's container is MP4's family (.mp4, .m4v, .mov, .3gp, .3g2) or Matroska's
// (.mkv, .mk3d, .webm);
bool IsMp4Family(const std::string& outputPath);
bool IsMatroskaFamily(const std::string& outputPath);
// the subtitles' codec for the output's container: "mov_text" into MP4's family, else "copy";
std::string SubtitleCodec(const std::string& outputPath);
// the copying job's options for the output's container: "-use_editlist 0" for MP4's family
// where a delay is to stand in the timestamps (an encoded sound's start is then heard too),
// "-write_crc32 0" for Matroska's, "-truncate 0" for a reserved empty file;
enum class EditLists { Off, Kept };
void AddCopyContainerOptions(CommandLine& line, const std::string& outputPath,
                             OutputFile outputFile, EditLists editLists = EditLists::Off);
// the encoding job's options for the picture's timestamps, the qualities, the bitrates and the
// file's tags, "-fps_mode:v passthrough -enc_time_base:v -1 -q:a 0 -b:a 128k ...", the sound's
// quality and bitrate left out where the sound is coded otherwise.
void AddEncodingOptions(CommandLine& line, const MediaInfo& info, const std::string& outputPath,
                        bool soundLikeTheSource = true);

}  // namespace orvanta
