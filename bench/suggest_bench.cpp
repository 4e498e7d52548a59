// How well and how fast the suggestion measures, on a corpus made here with ffmpeg: random,
// never periodic flashes and clicks at 23.976, 25 and 29.97 frames a second in MP4 and MKV, the
// sound shifted by -3.5 to +3.5 s (fractions of a frame included) or drifting by 0.1 % and
// 4.1 %; negative controls (another clip's sound, a still picture, silence) where no suggestion is
// right; and a copy in step, smaller and noisier, for the measurement against a copy. Then the
// time per minute of 720p H.264 video, alternating with bare ffmpeg decoding the same minute.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "encoder/encoder_path.h"
#include "measure/suggest_correction.h"
#include "media/probe.h"
#include "support/bench_support.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/offset_corpus.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

Suggestion suggest(const fs::path& video, const std::optional<fs::path>& copy = std::nullopt) {
    const SuggestOutcome outcome = SuggestCorrection(
        testing::ProbedFile(video), copy ? std::optional(testing::ProbedFile(*copy)) : std::nullopt,
        EncoderPath(), {}, {}, {});
    if (outcome.verdict != JobVerdict::Succeeded) {
        throw std::runtime_error("measuring " + video.string() + " failed: " + outcome.failureText);
    }
    return outcome.suggestion;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(std::ceil(share * values.size())) - 1);
    return values[at];
}

struct Rate {
    std::string text;
    double value;
};

}  // namespace

int main() {
    testing::EncoderFolder folder;
    folder.useRealEncoder();
    const Rate rates[] = {
        {"24000/1001", 24000 / 1001.0}, {"25", 25}, {"30000/1001", 30000 / 1001.0}};
    const double offsets[] = {-3.5, -1.2345, -0.4, 0.013, 0.37, 1.2345, 3.5};

    std::vector<double> frameErrors;  // |suggested - true| in frames of the clip
    std::vector<double> secondErrors;
    int positives = 0;
    int positivesRefused = 0;
    int negatives = 0;
    int negativesRefused = 0;
    const auto judge = [&](const Suggestion& suggestion, double truth, double frameRate) {
        ++positives;
        if (!suggestion.found) {
            ++positivesRefused;
            return;
        }
        const double error = std::abs(suggestion.soundLate - truth);
        secondErrors.push_back(error);
        frameErrors.push_back(error * frameRate);
    };
    unsigned seed = 100;
    for (const Rate& rate : rates) {
        for (const std::string extension : {"mp4", "mkv"}) {
            const double seconds = 30;
            const fs::path master = testing::MakeClip(
                "bench-master-" + std::to_string(seed) + ".mp4",
                testing::InStepClipArguments(
                    seconds, testing::RandomMomentTimes(seed, seconds, rate.value), rate.text));
            ++seed;
            for (const double offset : offsets) {
                const fs::path source =
                    testing::OutOfStepCopy(master,
                                           "bench-" + std::to_string(seed) + "-" +
                                               std::to_string(offset) + "." + extension,
                                           offset);
                judge(suggest(source), offset, rate.value);
            }
            // Against a copy in step, smaller and noisier.
            const fs::path copy =
                testing::DegradedCopy(master, "bench-copy-" + std::to_string(seed) + ".mp4");
            for (const double offset : {-1.2345, 0.37}) {
                const fs::path source =
                    testing::OutOfStepCopy(master,
                                           "bench-ref-" + std::to_string(seed) + "-" +
                                               std::to_string(offset) + "." + extension,
                                           offset);
                judge(suggest(source, copy), offset, rate.value);
            }
        }
        // Drifts, over longer clips; the truth is the lateness at the start.
        for (const auto& [drift, seconds] : {std::pair{0.1, 90.0}, std::pair{4.1, 40.0}}) {
            const fs::path master = testing::MakeClip(
                "bench-drift-master-" + std::to_string(seed) + ".mp4",
                testing::InStepClipArguments(
                    seconds, testing::RandomMomentTimes(seed, seconds, rate.value), rate.text));
            ++seed;
            const fs::path source = testing::OutOfStepCopy(
                master, "bench-drift-" + std::to_string(seed) + ".mp4", 0.25, drift);
            judge(suggest(source), 0.25, rate.value);
        }
        // Negative controls: no suggestion is right.
        const double seconds = 30;
        const auto moments = [&](unsigned offsetSeed) {
            return testing::RandomMomentTimes(seed + offsetSeed, seconds, rate.value);
        };
        const fs::path a =
            testing::MakeClip("bench-a-" + std::to_string(seed) + ".mp4",
                              testing::InStepClipArguments(seconds, moments(1), rate.text));
        const fs::path b =
            testing::MakeClip("bench-b-" + std::to_string(seed) + ".mp4",
                              testing::InStepClipArguments(seconds, moments(2), rate.text));
        const std::vector<std::pair<fs::path, std::optional<fs::path>>> controls = {
            {testing::MixedClip(a, b, "bench-other-sound-" + std::to_string(seed) + ".mp4"), {}},
            {testing::MakeClip("bench-still-" + std::to_string(seed) + ".mp4",
                               testing::InStepClipArguments(seconds, moments(3), rate.text, false)),
             {}},
            {testing::MakeClip(
                 "bench-silent-" + std::to_string(seed) + ".mp4",
                 testing::InStepClipArguments(seconds, moments(4), rate.text, true, false)),
             {}},
            {a, b},  // a "copy" that is another video
        };
        for (const auto& [control, copy] : controls) {
            ++negatives;
            negativesRefused += suggest(control, copy).found ? 0 : 1;
        }
        ++seed;
    }

    const double medianFrames = percentile(frameErrors, 0.5);
    const double p95Frames = percentile(frameErrors, 0.95);
    bench::PrintRow(
        "Suggestion error, median (all cases found)",
        bench::Format("%.3f frames (%.1f ms)", medianFrames, percentile(secondErrors, 0.5) * 1000),
        "under 0.5 frames", medianFrames < 0.5);
    bench::PrintRow(
        "Suggestion error, 95th percentile",
        bench::Format("%.3f frames (%.1f ms)", p95Frames, percentile(secondErrors, 0.95) * 1000),
        "under 1 frame", p95Frames < 1);
    bench::PrintRow("Negative controls refused",
                    bench::Format("%d of %d", negativesRefused, negatives), "all",
                    negativesRefused == negatives);
    bench::PrintRow("Positive cases refused",
                    bench::Format("%d of %d", positivesRefused, positives), "(reported)", true);

    // Time per minute of 720p H.264, against bare ffmpeg decoding the same minute.
    const std::string minute = bench::MakeBenchClip(
        "/tmp/orvanta-bench-720p-minute.mp4",
        "-f lavfi -i testsrc2=size=1280x720:rate=25:duration=60 -f lavfi -i sine=duration=60 "
        "-c:v libx264 -preset veryfast -c:a aac");
    const bench::Comparison time = bench::CompareAlternating(
        3,
        [&] {
            suggest(minute);
            return true;
        },
        [&] {
            return bench::RunBare({EncoderPath(), "-i", minute, "-f", "null", "-"}) == 0;
        });
    bench::PrintRow("Suggest, one minute of 720p H.264, against bare decoding",
                    bench::Format("%.2f s against %.2f s", time.ours, time.baseline), "under 5 s",
                    time.ours < 5);
    return 0;
}
