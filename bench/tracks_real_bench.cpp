// One sound track of several moved alone (`orvanta-cli fix --track N --copy-video`), on real
// footage that Debian packages ship: the packaged videos one after another with their own sound,
// a second track of the cartoons' music and effects and voice lines in six languages, a third of
// the same from later on, and subtitles. Each output is checked three ways: the moved tracks as
// the encoder decodes them, and as the player library plays them (both lined up against the same
// track of the source, to the tenth of a millisecond), and every other track's packets against
// the source's. Then the time and CPU of the fix against mkvmerge's --sync of one track, and
// against the encoder copying the file as it is, alternating.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "measure/sound_alignment.h"
#include "playback/media_player.h"
#include "support/bench_support.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/real_footage.h"
#include "support/recording_corpus.h"
#include "support/track_clip.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The rate the moved tracks are lined up at: a tenth of a millisecond after the peak is read
// between samples.
constexpr int kRate = 8000;
// Where the player starts and stops: a stretch after every track's start, where it starts the
// sound with the first picture it shows (from the file's very start it would wait for a sound that
// starts late in real time, which its sound file does not record).
constexpr double kPlayFrom = 40;
constexpr double kPlayTo = 70;
// The target: a moved track plays where the move put it to the millisecond.
constexpr double kLargestError = 0.001;

const std::string kCache = "/tmp/orvanta-bench-tracks";

// The master: the compilation's picture and sound, two more sound tracks and subtitles, in the
// container `extension` names.
fs::path tracksMaster(const std::string& extension) {
    const fs::path compilation = testing::CompilationMaster("tracks-bench-compilation.mp4");
    const fs::path clean = testing::RealCleanSound("tracks-bench-clean.wav");
    const double seconds = testing::DurationOf(compilation);
    const fs::path subtitles = kCache + "/cues.srt";
    {
        std::ofstream cues(subtitles);
        for (int cue = 0; cue * 6 + 8 < seconds; ++cue) {
            const int from = cue * 6 + 2;
            cues << cue + 1 << "\n00:" << (from / 60 < 10 ? "0" : "") << from / 60 << ":"
                 << (from % 60 < 10 ? "0" : "") << from % 60
                 << ",250 --> 00:" << ((from + 3) / 60 < 10 ? "0" : "") << (from + 3) / 60 << ":"
                 << ((from + 3) % 60 < 10 ? "0" : "") << (from + 3) % 60 << ",000\nLine " << cue + 1
                 << "\n\n";
        }
    }
    const std::string subtitleCodec = extension == ".mp4" ? "mov_text" : "srt";
    return bench::MakeBenchClip(
        kCache + "/master" + extension,
        "-i '" + compilation.string() + "' -i '" + clean.string() + "' -ss 170 -i '" +
            clean.string() + "' -i '" + subtitles.string() +
            "' -map 0:v -map 0:a -map 1:a -map 2:a -map 3 -c:v copy -c:a:0 copy -c:a:1 aac "
            "-b:a:1 128k -c:a:2 aac -b:a:2 96k -c:s " +
            subtitleCodec + " -t " + std::to_string(seconds) +
            " -metadata:s:a:0 language=eng -metadata:s:a:1 language=deu -metadata:s:a:2 "
            "language=fra -metadata:s:s:0 language=eng");
}

// One stream of a file, mono at kRate, on the file's own time line from 0 (silence before a
// track that starts late), as the encoder decodes it.
std::vector<float> decodedStream(const fs::path& file, int stream) {
    const fs::path raw = kCache + "/decoded.f32";
    const std::string command = "ffmpeg -nostdin -v error -y -copyts -i '" + file.string() +
                                "' -map 0:" + std::to_string(stream) +
                                " -af aresample=async=1:first_pts=0 -ac 1 -ar " +
                                std::to_string(kRate) + " -f f32le '" + raw.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("cannot decode stream " + std::to_string(stream) + " of " +
                                 file.string());
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples(fs::file_size(raw) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

// What the player plays of its `ordinal`-th sound track from kPlayFrom to kPlayTo, mono at
// kRate, from the first picture it shows.
std::vector<float> playedStream(const fs::path& file, int ordinal) {
    const fs::path folder = kCache + "/played";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path sound = folder / "sound.wav";
    {
        MediaPlayer player({{"ao", "pcm"},
                            {"ao-pcm-file", sound.string()},
                            // Pictures written as fast as they come: nothing waits for a clock.
                            {"vo", "image"},
                            {"vo-image-format", "jpg"},
                            {"vo-image-outdir", folder.string()},
                            {"framedrop", "no"},
                            {"end", std::to_string(kPlayTo)},
                            {"keep-open", "no"}});
        PlaybackCorrection chosenTrack;
        chosenTrack.soundTrackId = ordinal;
        player.open(file.string(), kPlayFrom, chosenTrack);
        bool ended = false;
        for (auto waited = 0ms; !ended && waited < 300s; waited += 10ms) {
            for (const PlayerEvent& event : player.takeEvents()) {
                if (event.kind == PlayerEvent::Kind::Failed) {
                    throw std::runtime_error("the player failed on " + file.string() + ": " +
                                             event.reason);
                }
                ended = ended || event.kind == PlayerEvent::Kind::Ended;
            }
            std::this_thread::sleep_for(10ms);
        }
        if (!ended) {
            throw std::runtime_error("the player did not finish " + file.string());
        }
    }
    return testing::DecodedSound(sound, kRate);
}

// How much later `moved` plays than `original`, lined up as Replace the Sound lines up a
// recording; NAN where they do not line up.
double lateness(const std::vector<float>& original, const std::vector<float>& moved) {
    const SoundAlignment alignment = AlignSounds(original, moved, kRate);
    return alignment.found ? alignment.offset : NAN;
}

// The start of every cue of the subtitle stream, in the file's own seconds, as the encoder writes
// them out as SubRip ("00:00:02,250 --> 00:00:05,000").
std::vector<double> cueStarts(const fs::path& file, int stream) {
    std::istringstream lines(
        testing::CommandOutput("ffmpeg -nostdin -v error -copyts -i '" + file.string() +
                               "' -map 0:" + std::to_string(stream) + " -f srt -"));
    std::vector<double> starts;
    for (std::string line; std::getline(lines, line);) {
        int hours = 0, minutes = 0, seconds = 0, millis = 0;
        if (line.find("-->") != std::string::npos &&
            std::sscanf(line.c_str(), "%d:%d:%d,%d", &hours, &minutes, &seconds, &millis) == 4) {
            starts.push_back(hours * 3600 + minutes * 60 + seconds + millis / 1000.0);
        }
    }
    return starts;
}

// The worst distance of a cue from where `shift` puts it; infinite when cues were lost.
double worstCueError(const std::vector<double>& before, const std::vector<double>& after,
                     double shift) {
    if (before.empty() || before.size() != after.size()) {
        return INFINITY;
    }
    double worst = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        worst = std::max(worst, std::abs(after[i] - before[i] - shift));
    }
    return worst;
}

struct Move {
    const char* name;
    std::vector<std::string> options;
    std::vector<int> moved;  // the sound streams
    double shift;            // how much later they play
    bool subtitlesMove;
};

struct Tally {
    double worstDecoded = 0;
    double worstPlayed = 0;
    double worstCue = 0;
    int movedChecked = 0;
    int identical = 0;
    int kept = 0;
    std::string failures;
    void take(double& worst, double error, const std::string& where) {
        if (std::isnan(error) || std::abs(error) > kLargestError) {
            failures += " " + where + (std::isnan(error) ? " (not found)" : "");
        }
        worst = std::isnan(error) ? INFINITY : std::max(worst, std::abs(error));
    }
};

void checkMove(const fs::path& source, const Move& move, const std::string& extension,
               Tally& tally) {
    const fs::path output = kCache + "/out" + extension;
    std::vector<std::string> arguments = {ORVANTA_CLI,     "fix",          source.string(),
                                          output.string(), "--copy-video", "-y"};
    arguments.insert(arguments.end(), move.options.begin(), move.options.end());
    if (bench::RunBare(arguments) != 0) {
        throw std::runtime_error(std::string("the fix failed: ") + move.name + extension);
    }
    for (int stream = 0; stream <= 4; ++stream) {
        const bool sound = stream >= 1 && stream <= 3;
        const bool moved =
            sound && std::find(move.moved.begin(), move.moved.end(), stream) != move.moved.end();
        const std::string where =
            std::string(move.name) + extension + " #" + std::to_string(stream);
        if (moved) {
            ++tally.movedChecked;
            tally.take(
                tally.worstDecoded,
                lateness(decodedStream(source, stream), decodedStream(output, stream)) - move.shift,
                where + " decoded");
            tally.take(
                tally.worstPlayed,
                lateness(playedStream(source, stream), playedStream(output, stream)) - move.shift,
                where + " played");
        } else if (stream == 4 && move.subtitlesMove) {
            tally.take(
                tally.worstCue,
                worstCueError(cueStarts(source, stream), cueStarts(output, stream), move.shift),
                where + " cues");
        } else {
            ++tally.kept;
            if (testing::StreamPackets(source, stream) == testing::StreamPackets(output, stream)) {
                ++tally.identical;
            } else {
                tally.failures += " " + where + " changed";
            }
        }
    }
}

double childCpuSeconds() {
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return static_cast<double>(children.ru_utime.tv_sec + children.ru_stime.tv_sec) +
           static_cast<double>(children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
}

struct Cost {
    std::vector<double> walls;
    std::vector<double> cpus;
};

// Runs each command in turn, `rounds` times, each round starting with the next; every run must
// end with a status `succeeded` accepts.
std::vector<Cost> alternate(const std::vector<std::vector<std::string>>& commands, int rounds,
                            const std::function<bool(std::size_t, int)>& succeeded) {
    std::vector<Cost> costs(commands.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < commands.size(); ++turn) {
            const std::size_t which = (turn + static_cast<std::size_t>(round)) % commands.size();
            const double cpuBefore = childCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            const int status = bench::RunBare(commands[which]);
            if (!succeeded(which, status)) {
                throw std::runtime_error("a timed run of " + commands[which].front() + " failed");
            }
            costs[which].walls.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            costs[which].cpus.push_back(childCpuSeconds() - cpuBefore);
        }
    }
    return costs;
}

}  // namespace

int main() {
    testing::EncoderFolder folder;
    folder.useRealEncoder();
    fs::create_directories(kCache);
    const Move moves[] = {
        {"sound 2 later", {"--track", "2", "--delay-audio", "0.137"}, {2}, 0.137, true},
        {"sound 1 earlier", {"--track", "1", "--delay-video", "0.25"}, {1}, -0.25, true},
        {"sounds 2 and 3 later, subtitles on the picture",
         {"--track", "2,3", "--delay-audio", "1.003", "--subtitles-with-picture"},
         {2, 3},
         1.003,
         false},
    };
    for (const std::string extension : {".mp4", ".mkv"}) {
        if (!bench::Wanted("accuracy")) {
            break;
        }
        const fs::path source = tracksMaster(extension);
        Tally tally;
        for (const Move& move : moves) {
            checkMove(source, move, extension, tally);
        }
        const std::string container = extension == ".mp4" ? "MP4" : "Matroska";
        bench::PrintRow(
            "One track moved alone (" + container +
                "), worst error of a moved track decoded / played by libmpv / of a subtitle "
                "cue that follows it",
            bench::Format("%.2f ms / %.2f ms over %d tracks / %.2f ms%s", tally.worstDecoded * 1000,
                          tally.worstPlayed * 1000, tally.movedChecked, tally.worstCue * 1000,
                          tally.failures.c_str()),
            "within 1 ms", tally.failures.empty());
        bench::PrintRow("One track moved alone (" + container +
                            "), tracks not moved whose packets are identical",
                        bench::Format("%d of %d", tally.identical, tally.kept), "all",
                        tally.identical == tally.kept);
    }

    if (!bench::Wanted("time")) {
        return 0;
    }
    // The time: ours against mkvmerge moving one track, and against copying the file as it is.
    // Ten minutes, looped without coding again: long enough that what a run costs is the file's
    // packets, not the start of a program.
    const fs::path source = bench::MakeBenchClip(
        kCache + "/ten-minutes.mkv",
        "-stream_loop -1 -i '" + tracksMaster(".mkv").string() + "' -t 600 -map 0 -c copy");
    const std::vector<std::vector<std::string>> commands = {
        {ORVANTA_CLI, "fix", source.string(), kCache + "/timed-ours.mkv", "--copy-video", "--track",
         "2", "--delay-audio", "0.137", "-y"},
        {"/usr/bin/mkvmerge", "-q", "-o", kCache + "/timed-mkvmerge.mkv", "--sync", "2:137",
         source.string()},
        {"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i", source.string(), "-map", "0",
         "-c", "copy", kCache + "/timed-copy.mkv"},
    };
    // mkvmerge ends with 1 when it only warned; its file is complete then.
    const std::vector<Cost> costs = alternate(commands, 9, [](std::size_t which, int status) {
        return status == 0 || (which == 1 && status == 1);
    });
    const double ours = bench::Median(costs[0].cpus);
    const double peer = bench::Median(costs[1].cpus);
    const double copy = bench::Median(costs[2].cpus);
    bench::PrintRow(
        "One track moved alone (Matroska, 10 min), CPU against mkvmerge --sync / the "
        "encoder copying the file",
        bench::Format("%.2f s against %.2f s / %.2f s: %.2f / %.2f", ours, peer, copy, ours / peer,
                      ours / copy),
        "at most 1.10 against mkvmerge", ours / peer <= 1.10);
    bench::PrintRow("One track moved alone (Matroska, 10 min), wall time against mkvmerge --sync",
                    bench::Format("%.2f s against %.2f s", bench::Median(costs[0].walls),
                                  bench::Median(costs[1].walls)),
                    "at most 1.10",
                    bench::Median(costs[0].walls) <= 1.10 * bench::Median(costs[1].walls));
    return 0;
}
