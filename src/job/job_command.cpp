#include "job/job_command.h"

#include <optional>
#include <vector>

#include "job/track_job.h"
#include "media/video_extensions.h"
#include "text/file_extension.h"
#include "text/letter_case.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

// kb/s: below this a copying job's encoded sound takes the encoder's own bitrate.
constexpr long long kLowestKeptSoundBitrate = 64;

std::string joined(const std::vector<std::string>& filters) {
    std::string chain;
    for (const std::string& filter : filters) {
        chain += (chain.empty() ? "" : ",") + filter;
    }
    return chain;
}

// The encoder reads "-itsoffset .5" as no duration at all; "0.5" is the same delay.
std::string offsetText(const std::string& delayText) {
    return !delayText.empty() && delayText.front() == '.' ? "0" + delayText : delayText;
}

}  // namespace

std::string AudioTempoChain(double tempoPercent) {
    if (tempoPercent == 100 || tempoPercent < kMinPercent) {
        return {};
    }
    // Halving and doubling are exact, so the factors multiply back to percent / 100 exactly.
    double rest = tempoPercent / 100.0;
    std::vector<std::string> factors;
    while (rest > 2) {
        factors.push_back("atempo=2");
        rest /= 2;
    }
    while (rest < 0.5) {
        factors.push_back("atempo=0.5");
        rest *= 2;
    }
    if (rest != 1 || factors.empty()) {
        factors.push_back("atempo=" + WriteDecimal(rest));
    }
    return joined(factors);
}

std::string VideoSpeedChain(double motionPercent, const std::string& frameRate) {
    if (motionPercent == 100 || motionPercent <= 0) {
        return {};
    }
    const std::string factor = "setpts=" + WriteDecimal(100.0 / motionPercent) + "*PTS";
    return frameRate.empty() ? factor : factor + ",fps=" + frameRate;
}

namespace {

// The source twice, the first copy shifted by the delay, then "-y" and a test's length.
// `pictureScale`, when given, rescales the picture's timestamps of input `scaledInput`.
void addInputs(CommandLine& line, const CorrectionSettings& settings, const MediaInfo& info,
               const std::optional<std::string>& testFixStart, int scaledInput = -1,
               const std::string& pictureScale = {}) {
    for (int input = 0; input < 2; ++input) {
        if (input == 0) {
            line.bare("-itsoffset").bare(offsetText(settings.selectedDelayText()));
        }
        if (input == scaledInput && !pictureScale.empty()) {
            line.bare("-itsscale:v").bare(pictureScale);
        }
        if (testFixStart) {
            line.bare("-ss").bare(*testFixStart);
        }
        line.bare("-i").quoted(info.fileName);
    }
    line.bare("-y");
    if (testFixStart) {
        line.bare("-t").bare("00:01:00");
    }
}

// The ticks a second of a picture clock the output's container keeps as it is asked for, or
// nothing where the container chooses its own. Matroska and FLV count milliseconds whatever they
// are asked; MP4 and MPEG-TS keep 90 kHz.
std::optional<int> pictureClock(const std::string& outputPath) {
    const std::string extension = UpperCased(FileExtension(outputPath));
    if (IsMatroskaFamily(outputPath) || extension == ".FLV") {
        return 1000;
    }
    for (const char* mpeg : {".TS", ".MTS", ".M2TS"}) {
        if (extension == mpeg) {
            return 90000;
        }
    }
    return IsMp4Family(outputPath) ? std::optional(90000) : std::nullopt;
}

// The maps, codecs and options after the inputs that both forms of the copying job share: the
// picture from input `pictureInput`, every sound and subtitle track from `soundInput`.
void addCopyOutput(CommandLine& line, const CorrectionSettings& settings, const MediaInfo& info,
                   const std::string& outputPath, OutputFile outputFile, int pictureInput,
                   int soundInput, const std::vector<std::string>& pictureOptions) {
    const std::string picture = std::to_string(pictureInput);
    const std::string sound = std::to_string(soundInput);
    // A cover has no time of its own: where options move the picture's timestamps, they are for
    // the moving pictures alone, mapped first, and the covers follow them untouched.
    const bool coversApart = !pictureOptions.empty() && !info.coverStreams.empty();
    line.bare("-map").bare(picture + (coversApart ? ":V" : ":v"));
    line.bare("-map").bare(sound + ":a").bare("-map").bare(sound + ":s?");
    if (coversApart) {
        for (const int cover : info.coverStreams) {
            line.bare("-map").bare(picture + ":" + std::to_string(cover));
        }
    }
    // Chapters mark moments of the picture: they keep the picture's time.
    line.bare("-map_metadata").bare("0").bare("-map_chapters").bare(picture);
    line.bare("-c:v").bare("copy");
    for (const std::string& option : pictureOptions) {
        line.bare(option);
    }
    line.bare("-c:s").bare(SubtitleCodec(outputPath));
    if (const std::string audio = AudioTempoChain(settings.tempoPercent); !audio.empty()) {
        line.bare("-af").bare(audio);
        // A sound encoded again keeps the source's bitrate, unless that is below what every
        // encoder takes for every layout (Vorbis refuses 5k, and 32k for stereo): the encoder's
        // own choice is then the sane one.
        if (ReadInteger(info.audioBitrate).value_or(0) >= kLowestKeptSoundBitrate) {
            line.bare("-b:a").bare(info.audioBitrate + "k");
        }
    } else {
        line.bare("-c:a").bare("copy");
    }
    AddCopyContainerOptions(line, outputPath, outputFile);
    line.quoted(outputPath);
}

// The copying job with the source read once. The picture's timestamps move by the delay in a
// bitstream filter; a sound delay instead moves the whole input (sound, subtitles and chapters,
// as two inputs did) and the picture back. The filter's TB is the picture's clock as the output
// is told it; ffmpeg 5.1 hands the filter its packets in the clock the output's container really
// keeps, later versions in TB. Asking for `clock`, a clock the container keeps as asked, makes
// the two the same, so the shift lands exactly with either.
CommandLine buildOneReadCopyCommandLine(const CorrectionSettings& settings, const MediaInfo& info,
                                        const std::string& outputPath, OutputFile outputFile,
                                        const std::string& encoderPath, int clock) {
    const bool pictureDelayed = settings.delayMode == DelayMode::DelayVideo;
    const bool speedChanged = settings.motionPercent != 100 && settings.motionPercent > 0;
    const double pictureScale = speedChanged ? 100.0 / settings.motionPercent : 1.0;
    const double delay = ReadDecimal(settings.selectedDelayText()).value_or(0.0);
    CommandLine line(encoderPath);
    if (!pictureDelayed && delay != 0) {
        line.bare("-itsoffset").bare(offsetText(settings.selectedDelayText()));
    }
    if (speedChanged) {
        line.bare("-itsscale:v").bare(WriteDecimal(pictureScale));
    }
    line.bare("-i").quoted(info.fileName).bare("-y");
    // The input's offset reaches the picture through its rescaling, so the shift is rescaled too.
    std::vector<std::string> pictureOptions;
    if (delay != 0) {
        const std::string shift = (pictureDelayed ? "+" : "-") + WriteDecimal(delay * pictureScale);
        const std::string filter = "setts=pts=PTS" + shift + "/TB:dts=DTS" + shift + "/TB";
        const std::string timeBase = "1:" + std::to_string(clock);
        if (info.coverStreams.empty()) {
            pictureOptions = {"-time_base:v", timeBase, "-bsf:v", filter};
        } else {
            // Given to a cover too, the clock and the filter garble the moving picture's times.
            for (int moving = 0; moving < info.movingPictures; ++moving) {
                const std::string stream = ":v:" + std::to_string(moving);
                pictureOptions.insert(pictureOptions.end(),
                                      {"-time_base" + stream, timeBase, "-bsf" + stream, filter});
            }
        }
    }
    addCopyOutput(line, settings, info, outputPath, outputFile, 0, 0, pictureOptions);
    return line;
}

// The copying job where the output's container picks its own clock, and a test: the source
// twice, input 0 shifted as in the encoding job; the sound's side brings every sound and subtitle
// track, the picture's side every picture track.
CommandLine buildTwoReadCopyCommandLine(const CorrectionSettings& settings, const MediaInfo& info,
                                        const std::string& outputPath, OutputFile outputFile,
                                        const std::optional<std::string>& testFixStart,
                                        const std::string& encoderPath) {
    const bool pictureDelayed = settings.delayMode == DelayMode::DelayVideo;
    const int pictureInput = pictureDelayed ? 0 : 1;
    CommandLine line(encoderPath);
    const bool speedChanged = settings.motionPercent != 100 && settings.motionPercent > 0;
    addInputs(line, settings, info, testFixStart, pictureInput,
              speedChanged ? WriteDecimal(100.0 / settings.motionPercent) : std::string());
    addCopyOutput(line, settings, info, outputPath, outputFile, pictureInput, 1 - pictureInput, {});
    return line;
}

// The copying job: the streams keep their frames, and the delay and speed go into their
// timestamps. A one-minute test reads the source twice: the encoder ends the minute by the
// timestamps before the filter moves the picture, which would leave it a delay short or long.
CommandLine buildCopyJobCommandLine(const CorrectionSettings& settings, const MediaInfo& info,
                                    const std::string& outputPath, OutputFile outputFile,
                                    const std::optional<std::string>& testFixStart,
                                    const std::string& encoderPath) {
    // Chapters belong to the picture's time, and one read moves them with the input: a source
    // with chapters is read twice, so that they come from the picture's side. A sound delayed
    // and played at another tempo is decoded and filtered, and the filter starts it at the
    // input's start, losing the input's offset that one read delays it by: it is read twice too.
    const bool soundDelayFiltered = settings.delayMode == DelayMode::DelayAudio &&
                                    ReadDecimal(settings.selectedDelayText()).value_or(0.0) != 0 &&
                                    !AudioTempoChain(settings.tempoPercent).empty();
    if (const std::optional<int> clock = pictureClock(outputPath);
        clock && !testFixStart && !info.hasChapters && !soundDelayFiltered) {
        return buildOneReadCopyCommandLine(settings, info, outputPath, outputFile, encoderPath,
                                           *clock);
    }
    return buildTwoReadCopyCommandLine(settings, info, outputPath, outputFile, testFixStart,
                                       encoderPath);
}

}  // namespace

bool IsMp4Family(const std::string& outputPath) {
    const std::string extension = UpperCased(FileExtension(outputPath));
    return extension == ".MP4" || extension == ".M4V" || extension == ".MOV" ||
           extension == ".3GP" || extension == ".3G2";
}

bool IsMatroskaFamily(const std::string& outputPath) {
    const std::string extension = UpperCased(FileExtension(outputPath));
    return extension == ".MKV" || extension == ".MK3D" || extension == ".WEBM";
}

std::string SubtitleCodec(const std::string& outputPath) {
    // MP4 holds text subtitles in its own form only.
    return IsMp4Family(outputPath) ? "mov_text" : "copy";
}

void AddCopyContainerOptions(CommandLine& line, const std::string& outputPath,
                             OutputFile outputFile, EditLists editLists) {
    // Readers that ignore MP4 edit lists would lose a delay kept in one; without them the delay
    // stands in the timestamps themselves.
    if (IsMp4Family(outputPath) && editLists == EditLists::Off) {
        line.bare("-use_editlist").bare("0");
    }
    // Matroska's optional checksums over every cluster would take half the copy's CPU time; the
    // lossless peers users know leave them out too.
    if (IsMatroskaFamily(outputPath)) {
        line.bare("-write_crc32").bare("0");
    }
    // Truncated once more as the encoder opens it, an empty file reserved for the output would
    // make ext4 write the whole output to disk before the encoder's close returns (its guard for
    // a file rewritten in place): a wait as long as the copy itself. A file as named may hold an
    // older output, which must go.
    if (outputFile == OutputFile::ReservedEmpty) {
        line.bare("-truncate").bare("0");
    }
}

void AddEncodingOptions(CommandLine& line, const MediaInfo& info, const std::string& outputPath,
                        bool soundLikeTheSource) {
    const std::string extension = UpperCased(FileExtension(outputPath));
    // The picture keeps the timestamps the delay gives it, to the millisecond, instead of being
    // rounded to whole frames. AVI cannot: its time base is its frame rate.
    if (extension != ".AVI") {
        line.bare("-fps_mode:v").bare("passthrough").bare("-enc_time_base:v").bare("-1");
    }
    if (soundLikeTheSource) {
        line.bare("-q:a").bare("0");
    }
    if (PassesExtensionTest(outputPath)) {
        line.bare("-q:v").bare("0");
    }
    if (soundLikeTheSource && !info.audioBitrate.empty()) {
        line.bare("-b:a").bare(info.audioBitrate + "k");
    }
    if (!info.videoBitrate.empty()) {
        line.bare("-b:v").bare(info.videoBitrate + "k");
    }
    if (!info.bitrate.empty()) {
        line.bare("-b").bare(info.bitrate + "k");
    }
    // Global metadata is carried over when the extension, in capitals, stands in the output path
    // as written: an extension typed in capitals, or one without letters.
    if (!extension.empty() && outputPath.find(extension) != std::string::npos) {
        line.bare("-map_metadata").bare("0:g");
    }
}

bool CopyJobCanStartBeforeProbe(const CorrectionSettings& settings, const std::string& outputPath) {
    return settings.copyVideo && settings.soundTracks.empty() &&
           AudioTempoChain(settings.tempoPercent).empty() && pictureClock(outputPath).has_value();
}

CommandLine BuildJobCommandLine(const CorrectionSettings& settings, const MediaInfo& info,
                                const std::string& outputPath,
                                const std::optional<std::string>& testFixStart,
                                const std::string& encoderPath, OutputFile outputFile) {
    if (!settings.soundTracks.empty()) {
        return BuildTrackJobCommandLine(settings, info, outputPath, encoderPath, outputFile);
    }
    if (settings.copyVideo) {
        return buildCopyJobCommandLine(settings, info, outputPath, outputFile, testFixStart,
                                       encoderPath);
    }
    CommandLine line(encoderPath);
    addInputs(line, settings, info, testFixStart);
    // Input 0 is the shifted copy: the delayed stream comes from it.
    if (settings.delayMode == DelayMode::DelayAudio) {
        line.bare("-map").bare("0:a:0").bare("-map").bare("1:v:0");
    } else {
        line.bare("-map").bare("0:v:0").bare("-map").bare("1:a:0");
    }
    if (const std::string audio = AudioTempoChain(settings.tempoPercent); !audio.empty()) {
        line.bare("-af").bare(audio);
    }
    if (const std::string video = VideoSpeedChain(settings.motionPercent, info.frameRate);
        !video.empty()) {
        line.bare("-vf").bare(video);
    }
    AddEncodingOptions(line, info, outputPath);
    // The encoder takes chapters from the first input, the shifted one; they mark moments of the
    // picture, so with the sound delayed they come from the picture's input.
    if (info.hasChapters && settings.delayMode == DelayMode::DelayAudio) {
        line.bare("-map_chapters").bare("1");
    }
    line.quoted(outputPath);
    return line;
}

}  // namespace orvanta
