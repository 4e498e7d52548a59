// A correction job as the windows run it (the progress dialog's pump and gauge) against the same
// command line run by bare ffmpeg, alternating, on a 90-second clip: the wall-time ratio and
// Orvanta's own CPU time as a share of the encoder's. Before, the program's peak memory after a
// one-minute and after a ten-minute job, which must not grow with the job's length; after, a job
// that copies the picture against one that encodes it again.
#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/job_command.h"
#include "media/probe.h"
#include "support/bench_support.h"
#include "ui/progress_dialog.h"

namespace {

using namespace orvanta;

MediaInfo probed(const std::string& clip) {
    MediaInfo info;
    if (!ProbeMediaInfo(clip, info).ok) {
        throw std::runtime_error("cannot probe " + clip);
    }
    info.fileName = clip;
    return info;
}

// One job through the progress dialog, as " Fix" runs it.
bool runThroughTheWindows(ProgressDialog& progress, const CorrectionSettings& settings,
                          const MediaInfo& info, const std::string& output) {
    std::optional<SafeOutput> pending = SafeOutput::Create(output);
    if (!pending) {
        return false;
    }
    return progress
               .runJob(PrepareJob(settings, info, std::nullopt, std::move(*pending), EncoderPath()))
               .verdict == JobVerdict::Succeeded;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (!bench::EncoderFolderIsSet()) {
        return 2;
    }
    QWidget owner;
    ProgressDialog progress(&owner);
    CorrectionSettings settings;
    settings.delayMode = DelayMode::DelayVideo;
    settings.videoDelayText = "0.5";
    const std::string ourOutput = "/tmp/orvanta-bench-job-ours.mp4";
    const std::string bareOutput = "/tmp/orvanta-bench-job-bare.mp4";

    // Memory first, before the timed runs could raise the peak.
    const auto peakAfterJob = [&](int minutes) {
        const std::string clip = bench::MakeBenchClip(
            "/tmp/orvanta-bench-" + std::to_string(minutes) + "min.mp4",
            bench::Format("-f lavfi -i testsrc2=size=320x240:rate=25:duration=%d -f lavfi -i "
                          "sine=duration=%d -c:v libx264 -preset ultrafast -c:a aac",
                          minutes * 60, minutes * 60));
        if (!runThroughTheWindows(progress, settings, probed(clip), ourOutput)) {
            throw std::runtime_error("the job failed");
        }
        return bench::PeakMemoryMiB();
    };
    const double oneMinute = peakAfterJob(1);
    const double tenMinutes = peakAfterJob(10);
    bench::PrintRow("Peak memory after a 1-minute job, then after a 10-minute job",
                    bench::Format("%.1f MiB, then %.1f MiB", oneMinute, tenMinutes),
                    "the same (within 5 %)", tenMinutes <= oneMinute * 1.05);

    const std::string clip = bench::MakeBenchClip(
        "/tmp/orvanta-bench-90s.mp4",
        "-f lavfi -i testsrc2=size=640x360:rate=25:duration=90 -f lavfi -i sine=duration=90 "
        "-c:v libx264 -preset ultrafast -c:a aac");
    const MediaInfo info = probed(clip);
    const CommandLine bare =
        BuildJobCommandLine(settings, info, bareOutput, std::nullopt, EncoderPath());
    std::vector<std::string> bareArguments;
    for (const CommandLine::Argument& argument : bare.arguments()) {
        bareArguments.push_back(argument.text);
    }
    bench::CpuTimes ourCpu;
    const bench::Comparison job = bench::CompareAlternating(
        3,
        [&] {
            const bench::CpuTimes before = bench::CpuNow();
            const bool succeeded = runThroughTheWindows(progress, settings, info, ourOutput);
            const bench::CpuTimes after = bench::CpuNow();
            ourCpu.self += after.self - before.self;
            ourCpu.children += after.children - before.children;
            return succeeded;
        },
        [&] { return bench::RunBare(bareArguments) == 0; });
    bench::PrintRow(
        "Job through the windows against bare ffmpeg (90 s of 640x360)",
        bench::Format("%.2f s against %.2f s: %.3f", job.ours, job.baseline, job.ratio()),
        "at most 1.02", job.ratio() <= 1.02);
    const double share = ourCpu.self / ourCpu.children;
    bench::PrintRow("Orvanta's own CPU during the job, as a share of the encoder's",
                    bench::Format("%.3f %%", share * 100), "under 1 %", share < 0.01);

    // Copying the picture against encoding it again: a delay-only job on one minute of 720p.
    const MediaInfo hd = probed(bench::MakeBenchClip(
        "/tmp/orvanta-bench-720p-60s.mp4",
        "-f lavfi -i testsrc2=size=1280x720:rate=25:duration=60 -f lavfi -i sine=duration=60 "
        "-c:v libx264 -preset veryfast -c:a aac"));
    CorrectionSettings copying = settings;
    copying.copyVideo = true;
    const bench::Comparison copy = bench::CompareAlternating(
        3, [&] { return runThroughTheWindows(progress, copying, hd, ourOutput); },
        [&] { return runThroughTheWindows(progress, settings, hd, bareOutput); });
    bench::PrintRow("Delay-only job copying the picture, against encoding it again (60 s of 720p)",
                    bench::Format("%.2f s against %.2f s: %.1f %%", copy.ours, copy.baseline,
                                  copy.ratio() * 100),
                    "at most 5 %", copy.ratio() <= 0.05);
    std::filesystem::remove(ourOutput);
    std::filesystem::remove(bareOutput);
    return 0;
}
