/*
 * Builds the sound replacement job. The picture's span is read from a packet list that the encoder
 * writes. A filter chain then places the separate recording on that span at 48 kHz, with drift and
 * offset taken out. The command copies picture, subtitles, metadata and chapters, with the placed
 * sound as the first audio track and, when kept, the camera's sound as the second. CoveredSpan and
 * CoverageText report where the recording leaves the picture silent, and PrepareSoundReplacement
 * points the command at the SafeOutput's pending file.
 */
#include "job/sound_replacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "job/exact_speed.h"
#include "job/placed_sound_codec.h"
#include "text/file_extension.h"
#include "text/letter_case.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

long long samplesAt(double seconds) {
    // Rounds to the nearest sample: 30 s gives 1440000 and 12.345 s gives 592560.
    return std::llround(seconds * kPlacedSoundRate);
}

bool isMp4Family(const std::string& path) {
    const std::string extension = UpperCased(FileExtension(path));
    return extension == ".MP4" || extension == ".M4V" || extension == ".MOV" ||
           extension == ".3GP" || extension == ".3G2";
}

// One "name,value" field of a packet line after the first `index` commas, as a whole number.
std::optional<long long> fieldAt(const std::string& line, int index) {
    std::size_t at = 0;
    for (int i = 0; i < index; ++i) {
        at = line.find(',', at);
        if (at == std::string::npos) {
            return std::nullopt;
        }
        ++at;
    }
    const char* begin = line.c_str() + at;
    char* end = nullptr;
    // strtoll skips leading blanks, so the padded columns of a packet line read as numbers; index
    // 2 is the presentation time and 3 the duration.
    const long long value = std::strtoll(begin, &end, 10);
    return end != begin ? std::optional(value) : std::nullopt;
}

}  // namespace

std::optional<PictureSpan> ReadPictureSpan(const std::string& packetList) {
    std::istringstream lines(packetList);
    std::string line;
    long long numerator = 0, denominator = 0;
    std::optional<long long> first, last;
    while (std::getline(lines, line)) {
        // rfind at position 0 tests for a prefix: "#tb 0: 1/12800" leaves " 1/12800", which reads
        // as 1, '/', 12800.
        if (line.rfind("#tb 0:", 0) == 0) {
            std::istringstream base(line.substr(6));
            char slash = 0;
            base >> numerator >> slash >> denominator;
            if (slash != '/') {
                // A time base without a slash is zeroed, which makes the result nothing.
                numerator = denominator = 0;
            }
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::optional<long long> presented = fieldAt(line, 2);
        const std::optional<long long> duration = fieldAt(line, 3);
        if (!presented || !duration) {
            continue;
        }
        // Packets can come out of presentation order, so the least start and the latest end are
        // kept: the example's packets span 0 to 1024 ticks.
        first = first ? std::min(*first, *presented) : *presented;
        last = last ? std::max(*last, *presented + *duration) : *presented + *duration;
    }
    if (!first || numerator <= 0 || denominator <= 0) {
        return std::nullopt;
    }
    // With a base of 1/12800, 1024 ticks give 0.08 s.
    const double unit = static_cast<double>(numerator) / static_cast<double>(denominator);
    return PictureSpan{static_cast<double>(*first) * unit, static_cast<double>(*last) * unit};
}

CommandLine BuildPictureListCommandLine(const std::string& encoderPath,
                                        const std::string& videoPath, const std::string& listPath) {
    CommandLine line(encoderPath);
    line.bare("-i").quoted(videoPath).bare("-y");
    AddPictureListOutput(line, listPath);
    return line;
}

void AddPictureListOutput(CommandLine& line, const std::string& listPath) {
    line.bare("-map").bare("0:v:0").bare("-c").bare("copy").bare("-f").bare("framecrc");
    line.quoted(listPath);
}

std::string PlacedSoundFilter(const SoundReplacement& replacement, const PictureSpan& span,
                              const std::string& channelLayouts) {
    const std::string rate = std::to_string(kPlacedSoundRate);
    // async=1 with first_pts=0 makes the samples follow their timestamps from time 0, so a late
    // start or a gap keeps its timing; then the rate is set to 48 kHz.
    std::string chain = "[1:a:0]aresample=async=1:first_pts=0,aresample=" + rate;
    // The same speed feeds both the chain and the shift below, so the cut and the stretch agree.
    const double speed = ExactSpeed(1 + replacement.driftPercent / 100);
    chain += ExactSpeedChain(speed, kPlacedSoundRate);
    // Played `speed` times as fast, the recording's time r is heard at r / speed.
    const long long shift = samplesAt(replacement.recordingOffset / speed);
    if (shift > 0) {
        chain += ",atrim=start_sample=" + std::to_string(shift) + ",asetpts=PTS-STARTPTS";
    } else if (shift < 0) {
        // The S suffix counts the delay in samples, and all=1 applies it to every channel.
        chain += ",adelay=delays=" + std::to_string(-shift) + "S:all=1";
    }
    const long long start = std::max(0LL, samplesAt(span.start));
    // The start is held at 0 or later and the end at the start or later, so an empty or early span
    // gives an empty trim rather than a negative one: 0 to 60 s gives 0 to 2880000.
    const long long end = std::max(start, samplesAt(span.end));
    chain +=
        ",apad,atrim=start_sample=" + std::to_string(start) + ":end_sample=" + std::to_string(end);
    if (!channelLayouts.empty()) {
        chain += ",aformat=channel_layouts=" + channelLayouts;
    }
    return chain + "[sound]";
}

namespace {

std::string secondsText(double seconds) {
    char text[48];
    // One decimal place: 12.04 shows as 12.0.
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

}  // namespace

std::optional<RecordingCover> CoveredSpan(const SoundReplacement& replacement,
                                          const PictureSpan& span) {
    const double speed = 1 + replacement.driftPercent / 100;
    // Written as a negation so that a NaN offset or speed fails too.
    if (!(std::abs(replacement.recordingOffset) <= kFarthestOffset) || !(speed > 0)) {
        return std::nullopt;
    }
    // The recording's time r is heard at (r - offset) / speed on the picture's time line; a
    // recording of unknown length is taken to run to the picture's end.
    const double start = std::max(span.start, -replacement.recordingOffset / speed);
    // Offset -12 s, speed 1, span 0 to 60 s, a recording 100 s long: start is max(0, 12) = 12 and
    // end is min(60, 112) = 60.
    const double end =
        replacement.recordingSeconds > 0
            ? std::min(span.end,
                       (replacement.recordingSeconds - replacement.recordingOffset) / speed)
            : span.end;
    return end > start ? std::optional(RecordingCover{start, end}) : std::nullopt;
}

std::string CoverageText(const RecordingCover& cover, const PictureSpan& span) {
    // A gap shorter than kSilenceUnheard on one side counts as no silence there.
    const bool silentBefore = cover.start - span.start >= kSilenceUnheard;
    const bool silentAfter = span.end - cover.end >= kSilenceUnheard;
    if (!silentBefore && !silentAfter) {
        return {};
    }
    std::string silence;
    if (silentBefore) {
        silence = "before " + secondsText(cover.start) + " s";
    }
    if (silentAfter) {
        // With both gaps the text reads, for example, "before 12.0 s and after 50.0 s".
        silence += (silence.empty() ? "" : " and ") + std::string("after ") +
                   secondsText(cover.end) + " s";
    }
    return "The recording covers the picture from " + secondsText(cover.start) + " s to " +
           secondsText(cover.end) + " s (" + secondsText(cover.end - cover.start) + " of " +
           secondsText(span.end - span.start) + " s); the sound is silent " + silence + ".";
}

std::string OffsetProblemText(const SoundReplacement& replacement, const PictureSpan& span) {
    if (CoveredSpan(replacement, span)) {
        return {};
    }
    return "At this offset the recording (" + secondsText(replacement.recordingSeconds) +
           " s long) lies wholly outside the picture (" + secondsText(span.start) + " s to " +
           secondsText(span.end) + " s).";
}

CommandLine BuildSoundReplacementCommandLine(const SoundReplacement& replacement,
                                             const MediaInfo& video, const PictureSpan& span,
                                             const std::string& outputPath,
                                             const std::string& encoderPath) {
    CommandLine line(encoderPath);
    line.bare("-i").quoted(video.fileName).bare("-i").quoted(replacement.recordingPath);
    // The codec follows the output's extension, which also decides the layouts passed into the
    // filter.
    const PlacedSoundCodec codec = PlacedSoundCodecFor(outputPath);
    line.bare("-y")
        .bare("-filter_complex")
        .bare(PlacedSoundFilter(replacement, span, codec.layouts));
    // 0:v takes every picture stream of the video; the filter's [sound] comes next, which makes it
    // audio track 0.
    line.bare("-map").bare("0:v").bare("-map").bare("[sound]");
    if (replacement.keepOriginalSound) {
        line.bare("-map").bare("0:a:0");
    }
    // The trailing ? lets a video without subtitles pass without an error.
    line.bare("-map").bare("0:s?");
    line.bare("-map_metadata").bare("0").bare("-map_chapters").bare("0");
    // MP4 holds text subtitles in its own form only.
    line.bare("-c:v").bare("copy").bare("-c:s").bare(isMp4Family(outputPath) ? "mov_text" : "copy");
    AddPlacedSoundCodec(line, "a:0", codec);
    if (replacement.keepOriginalSound) {
        // The camera's own sound goes over as it is where the container stays the same.
        if (UpperCased(FileExtension(outputPath)) == UpperCased(FileExtension(video.fileName))) {
            line.bare("-c:a:1").bare("copy");
        } else {
            AddPlacedSoundCodec(line, "a:1", codec);
            if (!codec.layouts.empty()) {
                // The camera's sound is fitted to the codec's layouts just as the placed sound is
                // fitted in its filter chain.
                line.bare("-filter:a:1").bare("aformat=channel_layouts=" + codec.layouts);
            }
        }
        // Matroska shows a track's title, MP4 its handler's name.
        line.bare("-metadata:s:a:1").bare(std::string("title=") + kCameraTrackTitle);
        line.bare("-metadata:s:a:1").bare(std::string("handler_name=") + kCameraTrackTitle);
    }
    // The new sound is the one a player starts with, whatever the camera's sound was marked.
    line.bare("-disposition:a:0").bare("default");
    if (replacement.keepOriginalSound) {
        // Clearing every flag on the second track removes a default mark copied from the camera's
        // sound.
        line.bare("-disposition:a:1").bare("0");
    }
    line.quoted(outputPath);
    return line;
}

JobRequest PrepareSoundReplacement(const SoundReplacement& replacement, const MediaInfo& video,
                                   const PictureSpan& span, SafeOutput output,
                                   const std::string& encoderPath) {
    // The command writes to the pending file, which carries the target's extension, so the codec
    // matches the target's container.
    CommandLine line = BuildSoundReplacementCommandLine(replacement, video, span,
                                                        output.pendingPath(), encoderPath);
    // Moving output into the request empties this parameter's pending path, so its destructor
    // leaves the file that the command will write.
    JobRequest request{std::move(line), span.end, video.fileName, std::move(output),
                       video.hasVideo ? std::string() : std::string(kNoPictureText)};
    request.expectedSeconds = span.end;
    request.expectedIsSourceLength = true;
    // Coverage is reported only when the recording's length is known; when there is no cover, no
    // note is added.
    if (replacement.recordingSeconds > 0) {
        if (const std::optional<RecordingCover> cover = CoveredSpan(replacement, span)) {
            request.successNote = CoverageText(*cover, span);
        }
    }
    return request;
}

}  // namespace orvanta
