#pragma once

#include <optional>
#include <string>

#include "encoder/command_line.h"
#include "job/correction_job.h"
#include "job/job_command.h"
#include "job/safe_output.h"
#include "job/sound_replacement.h"
#include "job/sync_map.h"
#include "media/media_info.h"

namespace orvanta {

// Another release's sound added to a video as a new last sound track, lined up piece by piece.
struct AddedSound {
    std::string otherPath;
    // The other file's sound track by its stream index (as probe --tracks numbers them), or -1
    // for its first sound track.
    int otherTrack = -1;
    // The other's sound on the video's time line: at video time t of a piece, the other's sound
    // at t + soundLate + driftPercent of the time since the piece's start (AddedSoundMap), played
    // as PlayMapPieces plays a map: silent where the other lacks a stretch, cut where it holds
    // more.
    SyncMap map;
    std::string language;  // the new track's language, three letters of ISO 639-2; empty: none
    std::string title;     // the new track's title; empty: none
};

// The other's sound as the encoder names it in a run that reads the other file as input 1:
// "1:3" for a track by its stream index, "1:a:0" for the first sound track (-1).
std::string OtherSoundStream(int otherTrack);

// What a language code must be, as LanguageCodeFault says after the code refused.
inline constexpr char kLanguageCodeAdvice[] =
    "give the language as three small letters (ISO 639-2), such as fre, deu or spa.";

// Why `code` cannot be the new track's language, or nothing when it can: three letters of
// ISO 639-2, as MP4 and Matroska keep it ("fre", "deu", "spa"):
//
//   "--language fr: give the language as three letters (ISO 639-2), such as fre, deu or spa."
std::optional<std::string> LanguageCodeFault(const std::string& code);

// Why the video with an added sound cannot be written into `outputPath`, or nothing when it can:
// an output that is neither MP4 nor Matroska, a subtitle track the output cannot hold.
std::optional<std::string> AddedSoundFault(const MediaInfo& video, const std::string& outputPath);

// The job: every track of the video copied in its order (each subtitle track as KeptSubtitleCodec
// keeps it), its chapters and tags kept, and the other's sound played by the map as the last
// track, coded as a placed sound is (PlacedSoundCodecFor), with its language and title, not the
// track a player starts with; cut to the picture's span. For example
//
//   <encoder> -i "<video>" -i "<other>" -y -filter_complex "<MappedSoundFilter of 1:a:0 as
//   added>" -map 0:0 -map 0:1 -map [added] -map_metadata 0 -map_chapters 0 -c:0 copy -c:1 copy
//   -c:2 aac -b:2 256k -aac_coder:2 fast -metadata:s:2 language=fre -metadata:s:2 title=French
//   -metadata:s:2 handler_name=French -disposition:2 0 "<out>.mp4"
CommandLine BuildAddedSoundCommandLine(const AddedSound& added, const MediaInfo& video,
                                       const PictureSpan& span, const std::string& outputPath,
                                       const std::string& encoderPath,
                                       OutputFile outputFile = OutputFile::AsNamed);

// The request for the job, through the same temporary output and checks as every job; the
// output lasts as long as the picture.
JobRequest PrepareAddedSound(const AddedSound& added, const MediaInfo& video,
                             const PictureSpan& span, SafeOutput output,
                             const std::string& encoderPath);

}  // namespace orvanta
