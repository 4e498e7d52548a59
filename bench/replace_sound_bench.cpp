// How well and how fast a video's sound is replaced by a separate recording, on a corpus made at
// run time from real sound that Debian packages ship (cartoon music and effects, voice lines in
// six languages): the "recording" is that sound in WAV, FLAC or MP3, starting 0 s, 7.5 s and 4
// minutes before the video and 3 s after it, or covering only part of it; the "camera" hears the
// same sound band-limited, echoing, noisy, at 32 kb/s mono, its clock off by 0, ±50, ±145 and
// ±1000 ppm. Each output is measured against the clean sound at the start, the middle and the
// end, and its picture's packets against the source's; unrelated recordings must be refused.
// Then the time of the whole job against bare decodes of both sounds plus the picture copy, and
// against swapping the recording in unaligned.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/sound_replacement.h"
#include "measure/recording_measurement.h"
#include "media/probe.h"
#include "support/bench_support.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/placement_error.h"
#include "support/real_footage.h"
#include "support/recording_corpus.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

constexpr int kRate = 8000;

// Lines the recording up and writes the video with it; the alignment (not found: nothing
// written).
SoundAlignment replaceSound(const fs::path& video, const fs::path& recording,
                            const fs::path& output, double totalSeconds) {
    const MediaInfo info = testing::ProbedFile(video);
    const RecordingMeasurement measured =
        MeasureRecording(info, recording.string(), totalSeconds, EncoderPath(), {}, {}, {});
    if (measured.verdict != JobVerdict::Succeeded) {
        throw std::runtime_error("measuring failed: " + measured.failureText);
    }
    if (!measured.alignment.found) {
        return measured.alignment;
    }
    const SoundReplacement replacement{recording.string(), measured.alignment.offset,
                                       measured.alignment.drift * 100, false};
    const JobResult result = RunCorrectionJob(
        PrepareSoundReplacement(replacement, info, *measured.pictureSpan,
                                *SafeOutput::Create(output.string()), EncoderPath()),
        [](const JobProgress&) {}, {});
    if (result.verdict != JobVerdict::Succeeded) {
        throw std::runtime_error("the job failed: " + result.failureText);
    }
    return measured.alignment;
}

// The packets of the first picture: size and checksum of each, in order.
std::vector<std::string> picturePackets(const fs::path& video) {
    std::istringstream lines(testing::CommandOutput(
        testing::RealFfmpeg() + " -nostdin -v error -i " + testing::ShellQuoted(video.string()) +
        " -map 0:v:0 -c copy -f framecrc -"));
    std::vector<std::string> packets;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            packets.push_back(line.substr(line.find(',', line.find(',', line.find(',') + 1) + 1)));
        }
    }
    return packets;
}

// The clean sound everything is made from: the packaged one, or to check the work on material it
// was not built on, the sounds of the files ORVANTA_BENCH_SOUNDS lists, one after another.
fs::path cleanSound() {
    const std::vector<std::string> pieces = bench::ListFromEnvironment("ORVANTA_BENCH_SOUNDS");
    if (pieces.empty()) {
        return testing::RealCleanSound("replace-bench-clean.wav");
    }
    return testing::SoundOfPieces("replace-bench-other.wav", {pieces.begin(), pieces.end()});
}

// The encoder swapping the recording's sound in as it stands, encoded as the job encodes it for
// `output`'s container, and copying the picture: no lining up, no placing.
std::vector<std::string> plainSwap(const fs::path& video, const fs::path& recording,
                                   const fs::path& output) {
    std::vector<std::string> command = {
        EncoderPath(), "-nostdin", "-y",   "-i",    video.string(), "-i",  recording.string(),
        "-map",        "0:v",      "-map", "1:a:0", "-c:v",         "copy"};
    const std::vector<std::string> sound =
        output.extension() == ".mkv"
            ? std::vector<std::string>{"-c:a", "flac"}
            : std::vector<std::string>{"-c:a", "aac", "-b:a", "256k", "-aac_coder", "fast"};
    command.insert(command.end(), sound.begin(), sound.end());
    // As long as the picture, as the job's sound is.
    command.push_back("-shortest");
    command.push_back(output.string());
    return command;
}

struct Worst {
    double seconds = 0;
    std::string where;
    void take(double error, const std::string& name) {
        if (std::abs(error) > std::abs(seconds)) {
            seconds = error;
            where = name;
        }
    }
};

}  // namespace

int main() {
    testing::EncoderFolder folder;
    folder.useRealEncoder();
    const fs::path clean = cleanSound();
    const std::vector<float> truth = testing::DecodedSound(clean, kRate);
    const double cleanSeconds = static_cast<double>(truth.size()) / kRate;
    // The recording starting 4 minutes before a minute of video, and the 5 minutes timed.
    constexpr double kShortestClean = 345;
    if (cleanSeconds < kShortestClean) {
        std::fprintf(stderr, "The clean sound lasts %.0f s; the corpus needs at least %.0f s.\n",
                     cleanSeconds, kShortestClean);
        return 1;
    }
    const double cameraStart = 245;  // leaves 4 minutes of recording before the video
    const double cameraSeconds = 60;

    struct Start {
        double before;  // the recording starts this long before the video (after it if < 0)
        const char* format;
    };
    const Start starts[] = {{0, "wav"}, {7.5, "flac"}, {240, "mp3"}, {-3, "flac"}};
    const double drifts[] = {0, 50e-6, -50e-6, 145e-6, -145e-6, 1000e-6, -1000e-6};

    Worst first, middle, last;
    int cases = 0, found = 0, picturesIdentical = 0;
    const auto judge = [&](const fs::path& camera, const testing::CameraTake& take,
                           const fs::path& recording, double recordingStart, double recordingEnd,
                           const std::string& name) {
        ++cases;
        const fs::path output = folder.root() / ("out-" + name + ".mp4");
        const SoundAlignment alignment = replaceSound(camera, recording, output, cleanSeconds);
        if (!alignment.found) {
            std::fprintf(stderr, "%s: refused\n", name.c_str());
            return;
        }
        ++found;
        const std::vector<float> placed = testing::DecodedSound(output, kRate);
        // Where the recording covers the picture, in the output's time.
        const double from = std::max(0.0, (recordingStart - take.start) / take.speed());
        const double to = std::min(take.seconds, (recordingEnd - take.start) / take.speed());
        const auto error = [&](double at) {
            return testing::PlacementError(placed, truth, kRate, take.start, take.speed(), at);
        };
        first.take(error(from + 0.1), name);
        middle.take(error((from + to) / 2 - 1), name);
        last.take(error(to - 2.1), name);
        picturesIdentical += picturePackets(output) == picturePackets(camera) ? 1 : 0;
        fs::remove(output);
    };

    for (const double drift : drifts) {
        // The camera's clock as a product of two whole rates: drifts finer than one rate's step.
        const auto [clockRate, secondRate] = testing::ClockRatePair(1 + drift);
        testing::CameraTake take{cameraStart, clockRate, cameraSeconds, secondRate};
        const std::string driftName = bench::Format("%+.0fppm", drift * 1e6);
        const fs::path camera =
            testing::CameraClip(clean, "camera" + driftName + ".mp4", take, true);
        for (const Start& start : starts) {
            double recordingStart = cameraStart - start.before;
            const std::string name =
                driftName + bench::Format("-%gs.", start.before) + start.format;
            const fs::path recording =
                testing::RecordingOf(clean, "recording" + name, recordingStart, cleanSeconds);
            judge(camera, take, recording, recordingStart, cleanSeconds, name);
        }
    }
    // A recording shorter than the video: 25 s from its middle.
    {
        testing::CameraTake take{cameraStart, 48007, cameraSeconds};
        const fs::path camera = testing::CameraClip(clean, "camera-short.mp4", take, true);
        double recordingStart = cameraStart + 20;
        const fs::path recording =
            testing::RecordingOf(clean, "recording-short.wav", recordingStart, 25);
        judge(camera, take, recording, recordingStart, recordingStart + 25, "short");
    }
    // Unrelated recordings: the cartoons alone, which the camera never heard, and a channel
    // ident from another package, as a video.
    testing::CameraTake take{cameraStart, 48000, cameraSeconds};
    const fs::path camera = testing::CameraClip(clean, "camera+0ppm.mp4", take, true);
    double cartoonsStart = 0;
    const fs::path unrelated[] = {
        testing::RecordingOf(clean, "recording-cartoons.flac", cartoonsStart, 125),
        testing::RealVideo("ChID-BLITS-EBU.mp4")};
    int refused = 0;
    for (const fs::path& recording : unrelated) {
        const fs::path output = folder.root() / "unrelated.mp4";
        refused += replaceSound(camera, recording, output, cleanSeconds).found ? 0 : 1;
        refused -= fs::exists(output) ? 1 : 0;
    }

    const auto row = [](const char* figure, const Worst& worst) {
        bench::PrintRow(figure,
                        bench::Format("%.3f ms (%s)", worst.seconds * 1000, worst.where.c_str()),
                        "at most 1 ms", std::abs(worst.seconds) <= 0.001);
    };
    bench::PrintRow("Recordings lined up (4 starts x 7 drifts, and a shorter one)",
                    bench::Format("%d of %d", found, cases), "all", found == cases);
    row("Placed sound against the truth at the first covered frame, worst case", first);
    row("Placed sound against the truth in the middle, worst case", middle);
    row("Placed sound against the truth at the last frame, worst case", last);
    bench::PrintRow("Outputs whose picture packets are the source's",
                    bench::Format("%d of %d", picturesIdentical, found), "all",
                    picturesIdentical == found);
    bench::PrintRow("Unrelated recordings refused, nothing written",
                    bench::Format("%d of %d", refused, 2), "all", refused == 2);

    // The whole job on 5 minutes of camera against the 6-minute recording, against bare
    // decoding of both sounds and copying the picture.
    testing::CameraTake longTake{40, 48007, 300};
    const fs::path longCamera = testing::CameraClip(clean, "camera-long.mp4", longTake, true);
    double longStart = 0;
    const fs::path longRecording =
        testing::RecordingOf(clean, "recording-long.flac", longStart, cleanSeconds);
    const auto bareDecodes = [&](const std::vector<std::string>& pictureCopy) {
        std::vector<std::string> command = {EncoderPath(),
                                            "-nostdin",
                                            "-y",
                                            "-i",
                                            longCamera.string(),
                                            "-i",
                                            longRecording.string(),
                                            "-map",
                                            "0:a:0",
                                            "-f",
                                            "null",
                                            "-",
                                            "-map",
                                            "1:a:0",
                                            "-f",
                                            "null",
                                            "-"};
        command.insert(command.end(), pictureCopy.begin(), pictureCopy.end());
        return bench::RunBare(command) == 0;
    };
    const bench::Comparison measuring = bench::CompareAlternating(
        3,
        [&] {
            return MeasureRecording(testing::ProbedFile(longCamera), longRecording.string(),
                                    cleanSeconds, EncoderPath(), {}, {}, {})
                .alignment.found;
        },
        [&] { return bareDecodes({}); });
    bench::PrintRow("Lining up alone (5 min against 6 min), against bare decodes of both sounds",
                    bench::Format("%.2f s against %.2f s: %.2f", measuring.ours, measuring.baseline,
                                  measuring.ratio()),
                    "(reported)", true);
    for (const char* extension : {"mp4", "mkv"}) {
        const fs::path ours = folder.root() / (std::string("timed.") + extension);
        const fs::path bare = folder.root() / (std::string("bare.") + extension);
        const bench::Comparison time = bench::CompareAlternating(
            3, [&] { return replaceSound(longCamera, longRecording, ours, cleanSeconds).found; },
            [&] {
                return bareDecodes({"-map", "0:v", "-c", "copy", bare.string()});
            });
        const std::string codec = std::string(extension) == "mp4" ? "AAC 256k" : "FLAC";
        bench::PrintRow(
            bench::Format("Replacing the sound of 5 min into %s (%s), against bare decodes plus "
                          "the picture copy",
                          extension, codec.c_str()),
            bench::Format("%.2f s against %.2f s: %.2f", time.ours, time.baseline, time.ratio()),
            "at most 1.5", time.ratio() <= 1.5);
        // What any new sound costs: the recording swapped in as it stands, encoded alike, with
        // the picture copied. The rest is the lining up and the placing.
        const bench::Comparison overSwap = bench::CompareAlternating(
            3, [&] { return replaceSound(longCamera, longRecording, ours, cleanSeconds).found; },
            [&] { return bench::RunBare(plainSwap(longCamera, longRecording, bare)) == 0; });
        bench::PrintRow(
            bench::Format("Replacing the sound of 5 min into %s, against swapping it in unaligned "
                          "(%s, the picture copied)",
                          extension, codec.c_str()),
            bench::Format("%.2f s against %.2f s: %.2f", overSwap.ours, overSwap.baseline,
                          overSwap.ratio()),
            "(reported)", true);
    }
    return 0;
}
