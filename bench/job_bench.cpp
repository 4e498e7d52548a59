// A correction job through Orvanta's runner against the same command line run by bare ffmpeg, on
// a 90-second clip: the wall-time ratio (target: at most 1.02) and Orvanta's own CPU time as a
// share of the encoder's (target: under 1 %).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "encoder/encoder_path.h"
#include "job/job_command.h"
#include "job/job_run.h"
#include "media/probe.h"
#include "support/bench_support.h"

namespace {

struct CpuTimes {
    double self = 0;
    double children = 0;
};

double seconds(const timeval& time) {
    return time.tv_sec + time.tv_usec / 1e6;
}

CpuTimes cpuNow() {
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return {seconds(self.ru_utime) + seconds(self.ru_stime),
            seconds(children.ru_utime) + seconds(children.ru_stime)};
}

}  // namespace

int main() {
    using namespace orvanta;
    if (!bench::EncoderFolderIsSet()) {
        return 2;
    }
    const std::string clip = bench::MakeBenchClip(
        "/tmp/orvanta-bench-90s.mp4",
        "-f lavfi -i testsrc2=size=640x360:rate=25:duration=90 -f lavfi -i sine=duration=90 "
        "-c:v libx264 -preset ultrafast -c:a aac");
    Tffinfo info;
    ProbeMediaInfo(clip, info);
    info.FileName = clip;
    CorrectionSettings settings;
    settings.delayMode = DelayMode::DelayVideo;
    settings.videoDelayText = "0.5";

    const std::string ourOutput = "/tmp/orvanta-bench-job-ours.mp4";
    const std::string bareOutput = "/tmp/orvanta-bench-job-bare.mp4";
    const CommandLine ours =
        BuildJobCommandLine(settings, info, ourOutput, std::nullopt, EncoderPath());
    const CommandLine bare =
        BuildJobCommandLine(settings, info, bareOutput, std::nullopt, EncoderPath());
    std::vector<std::string> bareArguments;
    for (const CommandLine::Argument& argument : bare.arguments()) {
        bareArguments.push_back(argument.text);
    }

    constexpr int kRepeats = 3;
    CpuTimes before = cpuNow();
    const double ourTime = bench::MedianSeconds(kRepeats, [&] {
        RunJob(
            ours, 90, {info.FileName, ourOutput}, [](const JobProgress&) {}, [] { return false; },
            [] {});
    });
    CpuTimes after = cpuNow();
    const double ownShare = (after.self - before.self) / (after.children - before.children);
    const double bareTime = bench::MedianSeconds(kRepeats, [&] { bench::RunBare(bareArguments); });
    std::printf("job: orvanta %.2f s, bare ffmpeg %.2f s, ratio %.3f (target: at most 1.02)\n",
                ourTime, bareTime, ourTime / bareTime);
    std::printf("job: orvanta's own CPU %.3f %% of the encoder's (target: under 1 %%)\n",
                ownShare * 100);
    std::filesystem::remove(ourOutput);
    std::filesystem::remove(bareOutput);
    return 0;
}
