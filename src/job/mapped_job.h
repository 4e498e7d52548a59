#pragma once

#include <optional>
#include <string>
#include <vector>

#include "encoder/command_line.h"
#include "job/correction_job.h"
#include "job/job_command.h"
#include "job/safe_output.h"
#include "job/sound_replacement.h"
#include "job/sync_map.h"
#include "media/media_info.h"

namespace orvanta {

// A correction by a sync map: the picture as it is, the sound played piece by piece.
struct MappedCorrection {
    SyncMap map;
    // Where each piece after the first takes over, picture time (MeasureMapJoins); the pieces'
    // `from` where none is given.
    std::vector<double> joins;
    // Copy the picture and keep every sound and subtitle track (each sound played by the map),
    // as the copying job does; else the picture is encoded again with the first sound, as the
    // encoding job does.
    bool copyVideo = false;
    // A one-minute test from this picture time (seconds) instead of the whole video.
    std::optional<double> testStart = {};
};

// The command line that writes the mapped correction, the source read once, for example
//
//   <encoder> -i "<in>" -y -filter_complex "<MappedSoundFilter of 0:a:0 as sound0>" -map 0:v
//   -map [sound0] -map 0:s? -map_metadata 0 -map_metadata:s:a:0 0:s:a:0 -map_chapters 0
//   -c:v copy -c:s mov_text -c:a:0 aac -b:a:0 256k -aac_coder:a:0 fast "<out>.mp4"
//
// with copyVideo, and without it the first picture, encoded as the encoding job does, and the
// first sound; the sound coded as a placed sound is (PlacedSoundCodecFor). A test reads the
// picture from its start and the sound from as early as its first piece reads (MappedTestPart):
//
//   <encoder> -ss 90 -i "<in>" -ss 89.6 -i "<in>" -y -t 00:01:00 -filter_complex
//   "<MappedSoundFilter of 1:a:0 as sound0>" -map 0:v -map [sound0] ...
CommandLine BuildMappedJobCommandLine(const MappedCorrection& correction, const MediaInfo& info,
                                      const PictureSpan& span, const std::string& outputPath,
                                      const std::string& encoderPath,
                                      OutputFile outputFile = OutputFile::AsNamed);

// The request for the job, through the same temporary output and checks as every job; the
// output's length is the picture's, or a test's minute where the picture lasts that long.
JobRequest PrepareMappedJob(const MappedCorrection& correction, const MediaInfo& info,
                            const PictureSpan& span, SafeOutput output,
                            const std::string& encoderPath);

}  // namespace orvanta
