// The fix that copies the picture, as a user starts it (`orvanta-cli fix --copy-video`: the
// probe, the job and the look at what it wrote), against the lossless peer users know,
// mkvmerge's --sync, and against a plain `cp` of the file; then `orvanta-cli probe` against
// ffprobe. Ten minutes of real footage that a Debian package ships, looped: 720p in MP4 and
// 1080p in Matroska. The three ways alternate; every run is checked; wall and CPU times (the
// CPU of the program and every process it waited for) are medians.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/bench_support.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

struct Cost {
    double wall = 0;
    double cpu = 0;
};

double childCpuSeconds() {
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(children.ru_utime) + seconds(children.ru_stime);
}

// One run of a program, checked by `succeeded` on its exit status; throws when it failed.
Cost timedRun(const std::vector<std::string>& arguments,
              const std::function<bool(int)>& succeeded) {
    const double cpuBefore = childCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const int status = bench::RunBare(arguments);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!succeeded(status)) {
        throw std::runtime_error("a run of " + arguments.front() + " failed (status " +
                                 std::to_string(status) + ")");
    }
    return {wall, childCpuSeconds() - cpuBefore};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A way to do the work: its command line, its output (removed before each run), and whether a
// run succeeded.
struct Way {
    std::vector<std::string> arguments;
    std::string output;
    std::function<bool(int)> succeeded;
    std::vector<double> walls = {};
    std::vector<double> cpus = {};
    Cost median() const { return {::median(walls), ::median(cpus)}; }
};

// Runs the ways in turn, `repeats` rounds, each run checked: its status, and an output at least
// `minimumBytes` long. Each round starts with the next way, and each run with the disk caught up:
// otherwise a run pays for writing back the hundreds of megabytes the run before it left in the
// page cache, and the way that always follows the largest writer looks slower than it is.
void alternate(const std::vector<Way*>& ways, int repeats, std::uintmax_t minimumBytes) {
    for (int round = 0; round < repeats; ++round) {
        for (std::size_t turn = 0; turn < ways.size(); ++turn) {
            Way* way = ways[(turn + static_cast<std::size_t>(round)) % ways.size()];
            if (!way->output.empty()) {
                fs::remove(way->output);
            }
            ::sync();
            const Cost cost = timedRun(way->arguments, way->succeeded);
            if (!way->output.empty() && fs::file_size(way->output) < minimumBytes) {
                throw std::runtime_error(way->output + " is too short");
            }
            way->walls.push_back(cost.wall);
            way->cpus.push_back(cost.cpu);
        }
    }
}

bool exitedWell(int status) {
    return status == 0;
}

// mkvmerge ends with 1 when it only warned; the file is complete then.
bool mkvmergeFinished(int status) {
    return status == 0 || status == 1;
}

// Ten minutes of the footage at `size` and `bitrate`: a few seconds encoded once, then looped
// without encoding again.
std::string loopedFootage(const std::string& footage, const std::string& cache,
                          const std::string& name, const std::string& size,
                          const std::string& bitrate) {
    const std::string piece =
        bench::MakeBenchClip(cache + "/piece-" + name, "-i '" + footage + "' -vf scale=" + size +
                                                           " -c:v libx264 -preset veryfast -b:v " +
                                                           bitrate + " -g 50 -c:a aac -b:a 128k");
    return bench::MakeBenchClip(cache + "/" + name,
                                "-stream_loop -1 -i '" + piece + "' -t 600 -map 0 -c copy");
}

void compareCopies(const std::string& label, const std::string& source,
                   const std::string& extension) {
    const std::uintmax_t sourceBytes = fs::file_size(source);
    Way ours{{ORVANTA_CLI, "fix", source, "/tmp/orvanta-bench-copy-ours" + extension,
              "--delay-video", "0.4", "--copy-video", "-y"},
             "/tmp/orvanta-bench-copy-ours" + extension,
             exitedWell};
    Way mkvmerge{{"/usr/bin/mkvmerge", "-q", "-o", "/tmp/orvanta-bench-copy-mkvmerge.mkv", "--sync",
                  "0:400", source},
                 "/tmp/orvanta-bench-copy-mkvmerge.mkv",
                 mkvmergeFinished};
    Way copy{{"/bin/cp", source, "/tmp/orvanta-bench-copy-cp" + extension},
             "/tmp/orvanta-bench-copy-cp" + extension,
             exitedWell};
    alternate({&ours, &mkvmerge, &copy}, 11, sourceBytes * 9 / 10);
    const Cost us = ours.median();
    const Cost peer = mkvmerge.median();
    const Cost plain = copy.median();
    const double wallRatio = us.wall / peer.wall;
    const double cpuRatio = us.cpu / peer.cpu;
    bench::PrintRow("Copy fix of " + label + " against mkvmerge --sync, wall / CPU",
                    bench::Format("%.2f s / %.2f s against %.2f s / %.2f s: %.2f / %.2f", us.wall,
                                  us.cpu, peer.wall, peer.cpu, wallRatio, cpuRatio),
                    "at most 1.10 / 1.10", wallRatio <= 1.10 && cpuRatio <= 1.10);
    const double copyRatio = us.wall / plain.wall;
    bench::PrintRow("Copy fix of " + label + " against cp, wall",
                    bench::Format("%.2f s against %.2f s: %.2f", us.wall, plain.wall, copyRatio),
                    "at most 5", copyRatio <= 5);
    for (const Way* way : {&ours, &mkvmerge, &copy}) {
        fs::remove(way->output);
    }
}

}  // namespace

int main() {
    if (!bench::EncoderFolderIsSet()) {
        return 2;
    }
    const char* footage = std::getenv("ORVANTA_BENCH_FOOTAGE");
    if (footage == nullptr || !fs::exists(footage) || !fs::exists("/usr/bin/mkvmerge")) {
        std::fprintf(stderr,
                     "set ORVANTA_BENCH_FOOTAGE to a video, and install mkvtoolnix "
                     "(scripts/bench does both)\n");
        return 2;
    }
    const std::string cache = std::string(std::getenv("HOME")) + "/.cache/orvanta-bench";
    fs::create_directories(cache);
    const std::string hd =
        loopedFootage(footage, cache, "footage-720p-10min.mp4", "1280:720", "3M");
    const std::string fullHd =
        loopedFootage(footage, cache, "footage-1080p-10min.mkv", "1920:1080", "6M");

    compareCopies("10 minutes of 720p MP4", hd, ".mp4");
    compareCopies("10 minutes of 1080p Matroska", fullHd, ".mkv");

    Way probe{{ORVANTA_CLI, "probe", hd}, {}, exitedWell};
    // ffprobe ends well on its own: it describes the file as the probe does.
    Way ffprobe{{"/usr/bin/ffprobe", hd}, {}, exitedWell};
    alternate({&probe, &ffprobe}, 31, 0);
    const Cost us = probe.median();
    const Cost peer = ffprobe.median();
    bench::PrintRow("orvanta-cli probe against ffprobe, CPU (wall)",
                    bench::Format("%.3f s against %.3f s: %.2f (%.3f s against %.3f s)", us.cpu,
                                  peer.cpu, us.cpu / peer.cpu, us.wall, peer.wall),
                    "at most 1.10", us.cpu / peer.cpu <= 1.10);
    return 0;
}
