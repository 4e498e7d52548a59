#include "job/mapped_job.h"

#include <utility>

#include "job/mapped_sound.h"
#include "job/placed_sound_codec.h"

namespace orvanta {

CommandLine BuildMappedJobCommandLine(const MappedCorrection& correction, const MediaInfo& info,
                                      const PictureSpan& span, const std::string& outputPath,
                                      const std::string& encoderPath, OutputFile outputFile) {
    const std::vector<PlayedPiece> pieces = PlayMapPieces(correction.map, correction.joins);
    const int tracks = correction.copyVideo ? std::max(1, info.audioTracks) : 1;
    const PlacedSoundCodec codec = PlacedSoundCodecFor(outputPath);
    std::string filter;
    for (int track = 0; track < tracks; ++track) {
        const std::string number = std::to_string(track);
        filter += (filter.empty() ? "" : ";") +
                  MappedSoundFilter(pieces, span, "0:a:" + number, "sound" + number, codec.layouts);
    }
    CommandLine line(encoderPath);
    line.bare("-i").quoted(info.fileName).bare("-y").bare("-filter_complex").bare(filter);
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
    if (!correction.copyVideo) {
        CorrectionSettings encoding;
        request.successNote = LeftOutTracksText(encoding, info);
    }
    return request;
}

}  // namespace orvanta
