// Another release's sound added to a video (`orvanta-cli add-sound`), on real sound that a Debian
// package ships: planetblupi's cartoons, whose music and effects are the film both releases
// share, with the game's voice lines spoken over them in English for the video and in German
// (or French) for the other release, at the same moments. The other release is made the ways
// releases differ: a start of its own, sped up as for PAL either way, a longer intro, a scene it
// lacks or one only it has, coded worse. Each added track is decoded from the output and the
// music and effects in it are lined up with the video's own, every few seconds of every piece;
// unrelated releases (other films' sound under the same speech) must be refused. Then the CPU of
// the measuring against bare decodes of both sounds, alternating.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/bench_support.h"
#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/placement_error.h"
#include "support/real_footage.h"
#include "support/recording_corpus.h"
#include "support/release_corpus.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

constexpr int kRate = 8000;
// PlacementError searches 30 ms either way: an added track found there is within a frame of the
// 25 frames a second releases are made at, and the cartoons' 12.
constexpr double kSearched = 0.03;
// Probes of the added track keep this far from where a piece starts or ends: the join's fade.
constexpr double kFromAJoin = 1.0;
// The probes' spacing along each piece.
constexpr double kProbeStep = 4.0;

const fs::path kPackage = fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/root") /
                          ".cache/orvanta-footage/unpacked/usr/share/planetblupi/sound";

// The voice lines both languages have, by file name.
std::vector<std::string> sharedLines() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kPackage / "de")) {
        if (fs::exists(kPackage / "en" / entry.path().filename()) &&
            fs::exists(kPackage / "fr" / entry.path().filename())) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The film's music and effects with the voice lines of `language` spoken over them, one every
// 2.5 to 5.5 s from 2 s on, the same line at the same moment in every language: 48 kHz mono WAV.
fs::path spokenOver(const fs::path& bed, const std::string& language, const std::string& name,
                    double seconds) {
    const std::vector<std::string> lines = sharedLines();
    std::ostringstream inputs;
    std::ostringstream graph;
    inputs << "-i " << testing::ShellQuoted(bed.string());
    graph << "[0:a]aformat=channel_layouts=mono,aresample=48000[bed];";
    int count = 0;
    for (double at = 2; at + 3 < seconds; at += 2.5 + (count * 7 % 11) * 0.3) {
        const std::string& line = lines[static_cast<std::size_t>(count) % lines.size()];
        inputs << " -i " << testing::ShellQuoted((kPackage / language / line).string());
        ++count;
        graph << "[" << count << ":a]aformat=channel_layouts=mono,aresample=48000,adelay="
              << static_cast<long long>(at * 1000) << "[l" << count << "];";
    }
    graph << "[bed]";
    for (int i = 1; i <= count; ++i) {
        graph << "[l" << i << "]";
    }
    graph << "amix=inputs=" << count + 1 << ":duration=first:normalize=0[out]";
    return bench::MakeBenchClip("/tmp/orvanta-bench-versions-" + name,
                                inputs.str() + " -filter_complex " +
                                    testing::ShellQuoted(graph.str()) +
                                    " -map [out] -c:a pcm_s16le");
}

// A release's sound coded worse: mono MP3 at 64 kb/s, narrow, as an old rip.
fs::path codedWorse(const fs::path& release, const std::string& name) {
    return bench::MakeBenchClip("/tmp/orvanta-bench-versions-" + name,
                                "-i " + testing::ShellQuoted(release.string()) +
                                    " -af lowpass=f=5000 -ac 1 -c:a libmp3lame -b:a 64k");
}

struct Release {
    std::string name;
    std::vector<testing::ReleaseStretch> stretches;  // of the German sound, its own seconds
    double speed;
    bool worse;
};

// Where each stretch of a release lies on the video's time line: the film's stretches at their
// own times; the foreign ones nowhere.
struct VideoStretch {
    double from;
    double to;
};
std::vector<VideoStretch> filmStretches(const Release& release) {
    std::vector<VideoStretch> stretches;
    for (const testing::ReleaseStretch& stretch : release.stretches) {
        if (!stretch.foreign) {
            stretches.push_back({stretch.from, stretch.to});
        }
    }
    return stretches;
}

double childCpuSeconds() {
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return static_cast<double>(children.ru_utime.tv_sec + children.ru_stime.tv_sec) +
           static_cast<double>(children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
}

double cpuOf(const std::vector<std::string>& arguments, int wanted) {
    const double before = childCpuSeconds();
    const int status = bench::RunBare(arguments);
    if (status != wanted) {
        throw std::runtime_error("a timed run of " + arguments.front() + " ended with " +
                                 std::to_string(status));
    }
    return childCpuSeconds() - before;
}

}  // namespace

int main() {
    testing::EncoderFolder folder;
    folder.useRealEncoder();
    const fs::path master = testing::CartoonsMaster("versions-bench-cartoons.mp4");
    const double seconds = testing::DurationOf(master);
    const fs::path bed = bench::MakeBenchClip(
        "/tmp/orvanta-bench-versions-bed.wav",
        "-i " + testing::ShellQuoted(master.string()) + " -map 0:a -ac 1 -ar 48000 -c:a pcm_s16le");
    const fs::path english = spokenOver(bed, "en", "english.wav", seconds);
    const fs::path german = spokenOver(bed, "de", "german.wav", seconds);
    const fs::path video = bench::MakeBenchClip(
        "/tmp/orvanta-bench-versions-video.mkv",
        "-i " + testing::ShellQuoted(master.string()) + " -i " +
            testing::ShellQuoted(english.string()) +
            " -map 0:v -map 1:a -c:v copy -c:a aac -b:a 128k -metadata:s:a:0 language=eng");
    const std::vector<float> film = testing::DecodedSound(bed, kRate);

    const double end = seconds;
    const Release releases[] = {
        {"as the video", {{0, end}}, 1, false},
        {"a start of its own", {{0, 3.5, true}, {0, end}}, 1, false},
        {"PAL", {{0, end}}, 25 / 24.0, false},
        {"PAL the other way, coded worse", {{0, end}}, 24 / 25.0, true},
        {"a longer intro, PAL", {{0, 6, true}, {0, end}}, 25 / (24000 / 1001.0), false},
        {"a scene it lacks", {{0, 50}, {65, end}}, 1, false},
        {"a scene only it has, coded worse", {{0, 70}, {0, 12, true}, {70, end}}, 1, true},
    };
    int probes = 0;
    int placed = 0;
    std::vector<double> errors;
    double worst = 0;
    std::string worstWhere;
    int answered = 0;
    int wrong = 0;
    std::string missed;
    for (const Release& release : releases) {
        const std::string slug = std::to_string(&release - releases);
        fs::path other = testing::ReleaseOf(german, "versions-release-" + slug + ".wav",
                                            release.stretches, release.speed);
        if (release.worse) {
            other = codedWorse(other, "release-" + slug + "-worse.mp3");
        }
        const fs::path output = "/tmp/orvanta-bench-versions-out.mkv";
        const testing::Finished run = testing::RunProgram(
            {ORVANTA_CLI, "add-sound", video.string(), other.string(), output.string(), "--json",
             "--language", "deu", "--title", "Deutsch", "-y"});
        if (run.status != 0) {
            missed += " " + release.name + " (status " + std::to_string(run.status) + ")";
            continue;
        }
        ++answered;
        // The added track is the last: the picture, the English, then it.
        const fs::path added = "/tmp/orvanta-bench-versions-added.wav";
        if (bench::RunBare({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i",
                            output.string(), "-map", "0:2", "-af", "aresample=async=1:first_pts=0",
                            "-ac", "1", "-ar", "8000", added.string()}) != 0) {
            throw std::runtime_error("cannot decode the added track of " + release.name);
        }
        const std::vector<float> sound = testing::DecodedSound(added, kRate);
        bool right = true;
        for (const VideoStretch& stretch : filmStretches(release)) {
            for (double at = stretch.from + kFromAJoin; at + 2 + kFromAJoin < stretch.to;
                 at += kProbeStep) {
                ++probes;
                const double error = testing::PlacementError(sound, film, kRate, 0, 1, at);
                if (std::abs(error) < kSearched * 0.95) {
                    ++placed;
                    errors.push_back(std::abs(error));
                    if (std::abs(error) > std::abs(worst)) {
                        worst = error;
                        worstWhere = release.name;
                    }
                } else {
                    right = false;
                }
            }
        }
        wrong += right ? 0 : 1;
        if (!right) {
            missed += " " + release.name + " (off at some probes)";
        }
    }
    bench::PrintRow("Another release's sound added, answered / placed in every piece",
                    bench::Format("%d of %zu answered, %d placed in every piece%s", answered,
                                  std::size(releases), answered - wrong, missed.c_str()),
                    "all, none wrong", answered == static_cast<int>(std::size(releases)) && !wrong);
    bench::PrintRow("Another release's sound added, probes of the music and effects within a frame",
                    bench::Format("%d of %d; worst %.1f ms (%s)", placed, probes, worst * 1000,
                                  worstWhere.c_str()),
                    "all", placed == probes);

    // Other films' sound under the same German speech: nothing of the cartoons to find.
    int refused = 0;
    const char* strangers[] = {"ChID-BLITS-EBU.mp4", "diver.mov"};
    for (const char* stranger : strangers) {
        const fs::path strangerMaster = testing::RealMaster(
            stranger, std::string("versions-stranger-") + stranger + ".mp4", seconds);
        const fs::path strangerBed = bench::MakeBenchClip(
            std::string("/tmp/orvanta-bench-versions-stranger-") + stranger + ".wav",
            "-i " + testing::ShellQuoted(strangerMaster.string()) + " -t " +
                std::to_string(seconds) + " -map 0:a -ac 1 -ar 48000 -c:a pcm_s16le");
        const fs::path other =
            spokenOver(strangerBed, "de", std::string("stranger-") + stranger + "-de.wav", seconds);
        const testing::Finished run =
            testing::RunProgram({ORVANTA_CLI, "add-sound", video.string(), other.string(),
                                 "/tmp/orvanta-bench-versions-stranger.mkv", "--json", "-y"});
        refused +=
            run.status == 6 && !fs::exists("/tmp/orvanta-bench-versions-stranger.mkv") ? 1 : 0;
    }
    bench::PrintRow(
        "Another release's sound added, unrelated releases refused (exit 6, nothing "
        "written)",
        bench::Format("%d of %zu", refused, std::size(strangers)), "all",
        refused == static_cast<int>(std::size(strangers)));

    // The measuring (--dry-run measures and writes nothing) against decoding both sounds bare.
    const fs::path pal = testing::ReleaseOf(german, "versions-release-2.wav", releases[2].stretches,
                                            releases[2].speed);
    std::vector<double> ours;
    std::vector<double> bare;
    for (int round = 0; round < 3; ++round) {
        ours.push_back(cpuOf({ORVANTA_CLI, "add-sound", video.string(), pal.string(),
                              "/tmp/orvanta-bench-versions-dry.mkv", "--dry-run", "-y"},
                             0));
        bare.push_back(cpuOf({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-i", video.string(),
                              "-map", "0:a:0", "-f", "null", "-"},
                             0) +
                       cpuOf({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-i", pal.string(),
                              "-map", "0:a:0", "-f", "null", "-"},
                             0));
    }
    const double ratio = bench::Median(ours) / bench::Median(bare);
    bench::PrintRow(
        "Another release's sound added, measuring CPU against bare decodes of both "
        "sounds (2 min, PAL)",
        bench::Format("%.2f s against %.2f s: %.2f", bench::Median(ours), bench::Median(bare),
                      ratio),
        "at most 1.20", ratio <= 1.20);
    return 0;
}
