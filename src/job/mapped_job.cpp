/*
 * Turns a sync-map correction into the encoder's command line and the job request that runs it.
 * BuildMappedJobCommandLine lays out the map's pieces with PlayMapPieces and builds one
 * MappedSoundFilter chain per sound track. It then either encodes the first picture and first
 * sound, or copies the picture and keeps every track. For a test, it first cuts the map to the
 * test's minute with MappedTestPartFrom. PrepareMappedJob builds that line on the pending output
 * and sets the job's totals to match.
 */
#include "job/mapped_job.h"

#include <utility>

#include "job/mapped_sound.h"
#include "job/mapped_test.h"
#include "job/placed_sound_codec.h"
#include "media/time_code.h"
#include "text/number_text.h"

namespace orvanta {

CommandLine BuildMappedJobCommandLine(const MappedCorrection& correction, const MediaInfo& info,
                                      const PictureSpan& span, const std::string& outputPath,
                                      const std::string& encoderPath, OutputFile outputFile) {
    CommandLine line(encoderPath);
    // The input the sound filters read: the only input, or the second input that a test opens.
    std::string soundInput = "0";
    std::vector<PlayedPiece> pieces;
    PictureSpan played = span;
    if (correction.testStart) {
        const MappedTestPart part = MappedTestPartFrom(correction.map, correction.joins, span,
                                                       *correction.testStart, kTestFixSeconds);
        pieces = PlayMapPieces(part.map, part.joins);
        played = part.span;
        line.bare("-ss").bare(WriteDecimal(*correction.testStart)).bare("-i").quoted(info.fileName);
        // This -ss applies to the -i added below, so input 1 reads the sound from part.soundFrom.
        // Input 0 keeps the picture from the test's start.
        line.bare("-ss").bare(WriteDecimal(part.soundFrom));
        soundInput = "1";
    } else {
        pieces = PlayMapPieces(correction.map, correction.joins);
    }
    line.bare("-i").quoted(info.fileName).bare("-y");
    if (correction.testStart) {
        line.bare("-t").bare(SecondsToTimeCode(kTestFixSeconds));
    }
    // With copyVideo, every sound track is played through the map, and at least one is played even
    // when info reports none. Without it, only the first track is.
    const int tracks = correction.copyVideo ? std::max(1, info.audioTracks) : 1;
    const PlacedSoundCodec codec = PlacedSoundCodecFor(outputPath);
    std::string filter;
    for (int track = 0; track < tracks; ++track) {
        const std::string number = std::to_string(track);
        // Chains are joined by ";" into one filter_complex. Track i is read from soundInput:a:i
        // and labelled sound<i> for the -map lines below.
        filter += (filter.empty() ? "" : ";") + MappedSoundFilter(pieces, played,
                                                                  soundInput + ":a:" + number,
                                                                  "sound" + number, codec.layouts);
    }
    line.bare("-filter_complex").bare(filter);
    line.bare("-map").bare(correction.copyVideo ? "0:v" : "0:v:0");
    for (int track = 0; track < tracks; ++track) {
        line.bare("-map").bare("[sound" + std::to_string(track) + "]");
    }
    if (!correction.copyVideo) {
        AddEncodingOptions(line, info, outputPath, false);
        AddPlacedSoundCodec(line, "a:0", codec);
        line.quoted(outputPath);
        return line;
    }
    // The "?" maps subtitles only when the source has any.
    line.bare("-map").bare("0:s?").bare("-map_metadata").bare("0");
    // A filtered sound has no tags of its own: each takes its source track's language and title.
    for (int track = 0; track < tracks; ++track) {
        const std::string stream = "a:" + std::to_string(track);
        line.bare("-map_metadata:s:" + stream).bare("0:s:" + stream);
    }
    line.bare("-map_chapters").bare("0");
    line.bare("-c:v").bare("copy").bare("-c:s").bare(SubtitleCodec(outputPath));
    for (int track = 0; track < tracks; ++track) {
        AddPlacedSoundCodec(line, "a:" + std::to_string(track), codec);
    }
    // The sound's start is where the filter put it, the encoder's own delay cut by an edit list.
    AddCopyContainerOptions(line, outputPath, outputFile, EditLists::Kept);
    line.quoted(outputPath);
    return line;
}

JobRequest PrepareMappedJob(const MappedCorrection& correction, const MediaInfo& info,
                            const PictureSpan& span, SafeOutput output,
                            const std::string& encoderPath) {
    CommandLine line = BuildMappedJobCommandLine(correction, info, span, output.pendingPath(),
                                                 encoderPath, OutputFile::ReservedEmpty);
    JobRequest request{std::move(line), span.end, info.fileName, std::move(output),
                       MissingTrackText(info)};
    request.expectedSeconds = span.end;
    request.expectedIsSourceLength = true;
    // A test's expected length is the picture's end in test time, clamped to 0..kTestFixSeconds.
    // For example, a picture ending 30 s after the test's start gives 30.
    if (correction.testStart) {
        request.totalSeconds = kTestFixSeconds;
        request.expectedSeconds = MappedTestPartFrom(correction.map, correction.joins, span,
                                                     *correction.testStart, kTestFixSeconds)
                                      .span.end;
        request.expectedIsSourceLength = false;
    }
    // Only the encoding job drops tracks, so only it gets a note naming them, judged with default
    // CorrectionSettings.
    if (!correction.copyVideo) {
        CorrectionSettings encoding;
        request.successNote = LeftOutTracksText(encoding, info);
    }
    return request;
}

}  // namespace orvanta
