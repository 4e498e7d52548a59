/*
 * Builds test videos from packaged footage by composing ffmpeg argument strings and handing each,
 * with an output name, to MakeClip. The footage folder is found once, by running
 * scripts/real-footage and taking the last line it prints. RealVideo checks that a named file is
 * there, and the master builders and CopyOf turn such files into in-step masters and altered
 * copies. DurationOf and FrameRateOf read a file's stated timing through ffprobe, which CopyOf
 * uses to choose cuts and rates. Every output is coded with the shared kCoding settings except the
 * degraded and re-encoded copies.
 */
#include "support/real_footage.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "support/clips.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

const fs::path& footageFolder() {
    // A function-local static, so the script runs on first use only; if the lambda throws, the
    // static stays uninitialised and the next call runs the script again.
    static const fs::path folder = [] {
        std::string output =
            CommandOutput(ShellQuoted(std::string(ORVANTA_SOURCE_DIR) + "/scripts/real-footage"));
        // Trailing line ends go first, so that rfind below finds the break before the last printed
        // line rather than a final newline.
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
            output.pop_back();
        }
        const std::size_t lastLine = output.rfind('\n');
        const fs::path printed(lastLine == std::string::npos ? output
                                                             : output.substr(lastLine + 1));
        // It prints the folder last, or why it could not fetch (no network, say).
        if (!fs::is_directory(printed)) {
            // The whole output goes into the message, so the script's own reason for failing is
            // shown.
            throw std::runtime_error("scripts/real-footage could not fetch the footage: " + output);
        }
        return printed;
    }();
    return folder;
}

std::string quoted(const fs::path& path) {
    return ShellQuoted(path.string());
}

// The coding tail appended after inputs and maps: H.264 at CRF 20 in yuv420p, and AAC sound at 160
// kb/s.
constexpr char kCoding[] =
    " -c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 160k";

}  // namespace

fs::path RealVideo(const std::string& name) {
    const fs::path video = footageFolder() / name;
    if (!fs::exists(video)) {
        throw std::runtime_error("no real footage " + video.string() +
                                 " (scripts/real-footage fetches it)");
    }
    return video;
}

fs::path RealMaster(const std::string& video, const std::string& name, double seconds) {
    return MasterOf(RealVideo(video), name, seconds);
}

fs::path MasterOf(const fs::path& video, const std::string& name, double seconds) {
    // -stream_loop and -t come before -i, so they act on the input: it repeats endlessly and
    // reading stops after `seconds`. For 10.5 the text is " -stream_loop -1 -t 10.500000".
    const std::string loop = seconds > 0 ? " -stream_loop -1 -t " + std::to_string(seconds) : "";
    return MakeClip(
        name, loop + " -i " + quoted(video) + " -map 0:v:0 -map 0:a:0 -ac 2 -ar 48000" + kCoding);
}

double DurationOf(const fs::path& video) {
    return std::stod(CommandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                   quoted(video)));
}

// ffprobe's stated rate, for example "30000/1001".
double FrameRateOf(const fs::path& video) {
    const std::string rate = CommandOutput(
        "ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate "
        "-of csv=p=0 " +
        quoted(video));
    // stod stops at the slash, so for "30000/1001" the numerator is 30000 and the result is
    // 30000/1001, about 29.97; a plain "25" has no slash and gives 25.
    const std::size_t slash = rate.find('/');
    const double numerator = std::stod(rate);
    return slash == std::string::npos ? numerator : numerator / std::stod(rate.substr(slash + 1));
}

namespace {

// The packaged `videos` one after another, each picture brought to one form by `pictureForm`,
// each sound to 48 kHz stereo.
fs::path joinedMaster(const std::string& name, const std::vector<std::string>& videos,
                      const std::string& pictureForm) {
    std::string inputs;
    std::string filter;
    std::string joined;
    for (std::size_t i = 0; i < videos.size(); ++i) {
        inputs += " -i " + quoted(RealVideo(videos[i]));
        const std::string n = std::to_string(i);
        // Each input gets its own labelled branches vN and aN. concat needs every segment in one
        // picture form and one sound format, so each segment is normalised here first.
        filter += "[" + n + ":v]" + pictureForm + ",setsar=1[v" + n + "];[" + n +
                  ":a]aresample=48000,aformat=channel_layouts=stereo[a" + n + "];";
        joined += "[v" + n + "][a" + n + "]";
    }
    // For two videos the graph ends "[v0][a0][v1][a1]concat=n=2:v=1:a=1[v][a]", with the pairs in
    // input order.
    filter += joined + "concat=n=" + std::to_string(videos.size()) + ":v=1:a=1[v][a]";
    return MakeClip(name,
                    inputs + " -filter_complex \"" + filter + "\" -map [v] -map [a]" + kCoding);
}

}  // namespace

fs::path CartoonsMaster(const std::string& name) {
    return joinedMaster(name,
                        {"win005.mkv", "play101.mkv", "play103.mkv", "play105.mkv", "play107.mkv",
                         "play108.mkv", "play110.mkv", "play113.mkv", "play116.mkv", "play118.mkv",
                         "play119.mkv", "play124.mkv", "history2.mkv", "win129.mkv"},
                        "fps=12,scale=320:240");
}

fs::path CompilationMaster(const std::string& name) {
    return joinedMaster(name,
                        {"ChID-BLITS-EBU.mp4", "diver.mov", "win005.mkv", "cockatoo.mp4",
                         "play103.mkv", "movie-hello.mp4", "win129.mkv", "oa4_launch.webm",
                         "history2.mkv", "play105.mkv", "play110.mkv"},
                        "fps=25,scale=640:360:force_original_aspect_ratio=decrease,"
                        "pad=640:360:(ow-iw)/2:(oh-ih)/2");
}

fs::path CopyOf(const fs::path& master, CopyKind kind, const std::string& name) {
    const std::string in = " -i " + quoted(master);
    switch (kind) {
        case CopyKind::Degraded:
            // Pink noise is a second input mixed over the band-limited sound, and duration=first
            // keeps the master's length. The scale halves each side, rounded down to even: 640x360
            // becomes 320x180.
            return MakeClip(name, in + " -f lavfi -i \"anoisesrc=c=pink:r=48000:a=0.03:s=5\" "
                                       "-filter_complex \"[0:a]highpass=f=300,lowpass=f=3400[band];"
                                       "[band][1:a]amix=inputs=2:duration=first[sound];"
                                       "[0:v]scale=trunc(iw/4)*2:trunc(ih/4)*2[picture]\" "
                                       "-map [picture] -map [sound] -c:v libx264 -preset veryfast "
                                       "-crf 36 -c:a aac -b:a 32k -ac 1");
        case CopyKind::Trimmed:
            // -ss before -i seeks the input 20 s in, and -t of the duration minus 35 drops 15 s
            // more from the tail; a 100 s master gives 65 s.
            return MakeClip(
                name, " -ss 20" + in + " -t " + std::to_string(DurationOf(master) - 35) + kCoding);
        case CopyKind::OtherFrameRate: {
            // The comparison with 25 is exact: a 25 fps master goes to 30000/1001, and any other
            // rate goes to 25.
            const bool is25 = FrameRateOf(master) == 25;
            return MakeClip(name, in + " -vf fps=" + (is25 ? "30000/1001" : "25") + kCoding);
        }
        case CopyKind::Drifting:
            // setpts stretches the picture's times by 1.001, and passthrough keeps frames from
            // being dropped or repeated. asetrate relabels the sound as 48000/1.001 Hz, so it
            // plays 0.1 % slower, and aresample brings it back to 48 kHz.
            return MakeClip(name, in +
                                      " -vf setpts=PTS*1.001 -fps_mode passthrough -af "
                                      "\"asetrate=48000/1.001,aresample=48000\"" +
                                      kCoding);
        case CopyKind::SpedUp:
            // The picture's times shrink by 24/25, and the sound is relabelled at 50000 Hz, so
            // both streams run 25/24 faster before resampling to 48 kHz.
            return MakeClip(name, in +
                                      " -vf setpts=PTS*24/25 -fps_mode passthrough -af "
                                      "\"asetrate=48000*25/24,aresample=48000\"" +
                                      kCoding);
        case CopyKind::ReTimed:
            // Only the picture's timestamps are scaled, by about 1.1988; the sound is left as it
            // was, so this copy drifts against its own sound.
            return MakeClip(name,
                            in + " -vf setpts=PTS*30000/1001/25 -fps_mode passthrough" + kCoding);
    }
    // Every case returns, so this is reached only when `kind` holds a value that is not an
    // enumerator.
    throw std::logic_error("unknown copy kind");
}

fs::path ReEncoded(const fs::path& clip, const std::string& name) {
    // -map 0 keeps every stream; the picture is coded again at CRF 24, while the sound is copied
    // unchanged.
    return MakeClip(name, " -i " + quoted(clip) +
                              " -map 0 -c:v libx264 -preset veryfast -crf 24 "
                              "-pix_fmt yuv420p -c:a copy");
}

}  // namespace orvanta::testing
