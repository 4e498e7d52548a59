/*
 * Makes clips with several tracks using the real ffmpeg, and reads back what one stream of a file
 * holds. TrackClip and FlashesWithTwoSoundsClip build lavfi inputs and pass them to MakeClip.
 * StreamPackets, StreamBeepTimes and SubtitleCueStarts each run ffmpeg with -copyts on one mapped
 * stream and parse its output; BeepNear picks from StreamBeepTimes.
 */
#include "support/track_clip.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/clips.h"
#include "support/encoder_folder.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

// The lavfi sound of `frequency` Hz for 6 s, silent but for a beep of 0.1 s at each time.
std::string beeping(int frequency, const std::vector<double>& beeps) {
    // Beeps {1, 4} give "between(t\,1\,1.1)+between(t\,4\,4.1)", and the volume filter mutes the
    // sine wherever no window holds.
    std::ostringstream enabled;
    for (std::size_t i = 0; i < beeps.size(); ++i) {
        enabled << (i ? "+" : "") << "between(t\\," << beeps[i] << "\\," << beeps[i] + 0.1 << ")";
    }
    return "-f lavfi -i \"sine=frequency=" + std::to_string(frequency) +
           ":sample_rate=48000:duration=6,volume=volume=0:enable='not(" + enabled.str() + ")'\"";
}

}  // namespace

fs::path TrackClip(const std::string& extension) {
    // The subtitle file is rewritten on every call, with cues from 1 to 2 s and from 3 to 4 s.
    const fs::path subtitles = ClipFolder() / "track-clip.srt";
    std::ofstream(subtitles) << "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n"
                                "2\n00:00:03,000 --> 00:00:04,000\nWorld\n";
    // MP4 stores text subtitles as mov_text, so SubRip is used only for the other containers.
    const std::string subtitleCodec = extension == ".mp4" ? "mov_text" : "srt";
    // The four -map options set the stream order: picture, main beeps, commentary beeps,
    // subtitles. In the -metadata options, a:0 and a:1 count only sound streams, so they name the
    // main sound and the commentary.
    return MakeClip("track-clip" + extension,
                    "-f lavfi -i color=c=black:size=160x120:rate=25:duration=6 " +
                        beeping(1000, kMainBeeps) + " " + beeping(500, kCommentaryBeeps) + " -i " +
                        ShellQuoted(subtitles.string()) + " -map 0 -map 1 -map 2 -map 3 " +
                        PictureCodecArguments() + " -pix_fmt yuv420p -c:a aac -c:s " +
                        subtitleCodec +
                        " -metadata:s:a:0 language=eng -metadata:s:a:0 title=Main"
                        " -metadata:s:a:1 language=fra -metadata:s:a:1 title=Commentary"
                        " -metadata:s:s:0 language=eng");
}

// Lines starting with '#' are the framemd5 header, which is dropped so that two files compare
// equal when their packets match.
std::string StreamPackets(const fs::path& file, int stream) {
    std::istringstream lines(
        CommandOutput(RealFfmpeg() + " -nostdin -v error -copyts -i " + ShellQuoted(file.string()) +
                      " -map 0:" + std::to_string(stream) + " -c copy -f framemd5 -"));
    std::string packets;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            packets += line + "\n";
        }
    }
    return packets;
}

std::vector<double> StreamBeepTimes(const fs::path& file, int stream) {
    std::istringstream lines(
        CommandOutput(RealFfmpeg() + " -nostdin -hide_banner -copyts -i " +
                      ShellQuoted(file.string()) + " -map 0:" + std::to_string(stream) +
                      " -af silencedetect=noise=-30dB:duration=0.05 -f null -"));
    std::vector<double> times;
    for (std::string line; std::getline(lines, line);) {
        if (const std::size_t at = line.find("silence_end: "); at != std::string::npos) {
            times.push_back(std::stod(line.substr(at + 13)));
        }
    }
    return times;
}

// Distances from `near` are compared: near 3.9 with beeps 1.0 and 4.0 gives 4.0. A stream with no
// beeps gives 1e9.
double BeepNear(const fs::path& file, int stream, double near) {
    double best = 1e9;
    for (const double beep : StreamBeepTimes(file, stream)) {
        if (std::abs(beep - near) < std::abs(best - near)) {
            best = beep;
        }
    }
    return best;
}

// Each SubRip timing line reads "00:00:03,000 --> 00:00:04,000", and sscanf takes its first stamp.
std::vector<double> SubtitleCueStarts(const fs::path& file, int stream) {
    std::istringstream lines(CommandOutput(RealFfmpeg() + " -nostdin -v error -copyts -i " +
                                           ShellQuoted(file.string()) +
                                           " -map 0:" + std::to_string(stream) + " -f srt -"));
    std::vector<double> starts;
    for (std::string line; std::getline(lines, line);) {
        int hours = 0, minutes = 0, seconds = 0, millis = 0;
        if (line.find("-->") != std::string::npos &&
            std::sscanf(line.c_str(), "%d:%d:%d,%d", &hours, &minutes, &seconds, &millis) == 4) {
            // Milliseconds are divided by 1000.0, so that line gives 3.0.
            starts.push_back(hours * 3600 + minutes * 60 + seconds + millis / 1000.0);
        }
    }
    return starts;
}

fs::path FlashesWithTwoSoundsClip(double secondLate) {
    const std::vector<double> flashes = {1, 2.3, 4.1, 5.2, 7.4, 8.6, 10.3, 11.1, 13.5, 14.2};
    // Windows start at each flash time plus `late`; the flash windows last 0.079 s, just under two
    // frames at 25 fps.
    const auto between = [&flashes](double late, double length) {
        std::ostringstream windows;
        for (std::size_t i = 0; i < flashes.size(); ++i) {
            windows << (i ? "+" : "") << "between(t\\," << flashes[i] + late << "\\,"
                    << flashes[i] + late + length << ")";
        }
        return windows.str();
    };
    const auto sound = [&between](double late) {
        return " -f lavfi -i \"sine=frequency=1000:sample_rate=48000:duration=16,volume=volume=0:"
               "enable='not(" +
               between(late, 0.1) + ")'\"";
    };
    std::ostringstream name;
    // A lateness of 0.25 s names the file "two-sounds-250ms.mp4", so each lateness in whole
    // milliseconds has its own clip.
    name << "two-sounds-" << std::lround(secondLate * 1000) << "ms.mp4";
    // Stream 0 is the picture, 1 the beeps at the flashes, and 2 the beeps `secondLate` after
    // them.
    return MakeClip(
        name.str(),
        "-f lavfi -i \"color=c=black:size=160x120:rate=25:duration=16,drawbox=x=0:y=0:w=iw:h=ih:"
        "color=white:t=fill:enable='" +
            between(0, 0.079) + "'\"" + sound(0) + sound(secondLate) + " -map 0 -map 1 -map 2 " +
            PictureCodecArguments() + " -pix_fmt yuv420p -c:a aac");
}

}  // namespace orvanta::testing
