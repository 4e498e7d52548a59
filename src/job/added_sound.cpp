/*
 * Checks and builds an encoder run that adds another file's sound to a video as a new last track.
 * LanguageCodeFault and AddedSoundFault each return a reason text or nothing, so a request can be
 * refused before any run. BuildAddedSoundCommandLine lays out the whole command line, and
 * PrepareAddedSound wraps it in a JobRequest that writes to the SafeOutput's pending path and
 * expects the span's end as the output's length.
 */
#include "job/added_sound.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "job/mapped_sound.h"
#include "job/placed_sound_codec.h"
#include "job/track_job.h"
#include "text/file_extension.h"
#include "text/letter_case.h"

namespace orvanta {

namespace {

// ISO 639-2 codes are three letters; MP4 keeps no other form.
constexpr std::size_t kLanguageCodeLetters = 3;

constexpr char kAddedLabel[] = "added";

// Opens the subtitle fault with the output's lowercased extension, or with a generic subject when
// the path has none.
std::string extensionWords(const std::string& outputPath) {
    const std::string extension = LowerCased(FileExtension(outputPath));
    return extension.empty() ? "The chosen file" : "A " + extension + " file";
}

}  // namespace

// Any negative track, not only -1, picks the other file's first sound track; a track of 2 gives
// "1:2".
std::string OtherSoundStream(int otherTrack) {
    return otherTrack < 0 ? std::string("1:a:0") : "1:" + std::to_string(otherTrack);
}

std::optional<std::string> LanguageCodeFault(const std::string& code) {
    // Only exactly three lowercase letters pass: "fre" passes, while "fr" and "FRE" are refused
    // with the advice appended.
    const bool letters =
        code.size() == kLanguageCodeLetters && std::all_of(code.begin(), code.end(), [](char c) {
            // The cast to unsigned char keeps bytes above 127 from reaching islower as negative
            // values.
            return std::islower(static_cast<unsigned char>(c)) != 0;
        });
    if (letters) {
        return std::nullopt;
    }
    return "--language " + code + ": " + kLanguageCodeAdvice;
}

std::optional<std::string> AddedSoundFault(const MediaInfo& video, const std::string& outputPath) {
    // The container is checked first, so an unsupported output is refused before any track is
    // looked at.
    if (!IsMp4Family(outputPath) && !IsMatroskaFamily(outputPath)) {
        return "add-sound writes MP4 (.mp4, .m4v, .mov) or Matroska (.mkv), which keep every "
               "track.";
    }
    for (const MediaTrack& track : video.tracks) {
        // Only the first subtitle track the output cannot keep is named; later ones go unreported.
        if (track.kind == TrackKind::Subtitles && !KeptSubtitleCodec(outputPath, track.codec)) {
            return extensionWords(outputPath) + " cannot hold the video's " + track.codec +
                   " subtitles (track " + std::to_string(track.number) +
                   "). MKV keeps every track.";
        }
    }
    return std::nullopt;
}

CommandLine BuildAddedSoundCommandLine(const AddedSound& added, const MediaInfo& video,
                                       const PictureSpan& span, const std::string& outputPath,
                                       const std::string& encoderPath, OutputFile outputFile) {
    // One codec choice feeds both the filter's channel layouts and the codec options below, so the
    // two agree.
    const PlacedSoundCodec codec = PlacedSoundCodecFor(outputPath);
    CommandLine line(encoderPath);
    // Input 0 is the video and input 1 the other file, which the "1:" prefix from OtherSoundStream
    // relies on; -y lets the encoder write over an existing output.
    line.bare("-i").quoted(video.fileName).bare("-i").quoted(added.otherPath).bare("-y");
    line.bare("-filter_complex")
        .bare(MappedSoundFilter(PlayMapPieces(added.map), span, OtherSoundStream(added.otherTrack),
                                kAddedLabel, codec.layouts));
    // Video tracks are mapped in their order, so output stream i is video track i; the codec loop
    // below relies on that match.
    for (const MediaTrack& track : video.tracks) {
        line.bare("-map").bare("0:" + std::to_string(track.number));
    }
    line.bare("-map").bare(std::string("[") + kAddedLabel + "]");
    line.bare("-map_metadata").bare("0").bare("-map_chapters").bare("0");
    // A subtitle track gets the codec KeptSubtitleCodec names for this output, or copy when it
    // names none; every other track is copied.
    for (std::size_t output = 0; output < video.tracks.size(); ++output) {
        const MediaTrack& track = video.tracks[output];
        line.bare("-c:" + std::to_string(output))
            .bare(track.kind == TrackKind::Subtitles
                      ? KeptSubtitleCodec(outputPath, track.codec).value_or("copy")
                      : "copy");
    }
    // With N video tracks the added sound is output stream N: two tracks make it stream 2.
    const std::string stream = std::to_string(video.tracks.size());
    AddPlacedSoundCodec(line, stream, codec);
    if (!added.language.empty()) {
        line.bare("-metadata:s:" + stream).bare("language=" + added.language);
    }
    if (!added.title.empty()) {
        // Matroska shows a track's title, MP4 its handler's name.
        line.bare("-metadata:s:" + stream).bare("title=" + added.title);
        line.bare("-metadata:s:" + stream).bare("handler_name=" + added.title);
    }
    // The video's own sound stays the one a player starts with.
    line.bare("-disposition:" + stream).bare("0");
    // The new sound's start is where the filter put it, the encoder's own delay cut by an edit
    // list.
    AddCopyContainerOptions(line, outputPath, outputFile, EditLists::Kept);
    line.quoted(outputPath);
    return line;
}

JobRequest PrepareAddedSound(const AddedSound& added, const MediaInfo& video,
                             const PictureSpan& span, SafeOutput output,
                             const std::string& encoderPath) {
    CommandLine line = BuildAddedSoundCommandLine(added, video, span, output.pendingPath(),
                                                  encoderPath, OutputFile::ReservedEmpty);
    // The span's end is both the progress total and the expected length, which is described as the
    // source's length when the output is judged short.
    JobRequest request{std::move(line), span.end, video.fileName, std::move(output),
                       MissingTrackText(video)};
    request.expectedSeconds = span.end;
    request.expectedIsSourceLength = true;
    return request;
}

}  // namespace orvanta
