// How Suggest does from the video alone where the video has moments as plain as a clap: a box
// that appears with a click, a cut with a thump, a ball that bounces with a knock, at irregular
// times over a soft tune and a noisy, moving picture; at 23.976, 25 and 29.97 frames a second in
// MP4 and Matroska, the sound moved by -3.3 to +3.4 s. Negative controls: each kind's picture
// with the sound of another clip of its kind, and each kind's clip whose events make no sound.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "encoder/encoder_path.h"
#include "measure/suggest_correction.h"
#include "media/probe.h"
#include "support/bench_support.h"
#include "support/clap_corpus.h"
#include "support/encoder_folder.h"
#include "support/offset_corpus.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

constexpr double kSeconds = 30;

Suggestion suggestAlone(const fs::path& video) {
    MediaInfo info;
    if (!ProbeMediaInfo(video.string(), info).ok) {
        throw std::runtime_error("cannot probe " + video.string());
    }
    info.fileName = video.string();
    const SuggestOutcome outcome = SuggestCorrection(info, std::nullopt, EncoderPath(), {}, {}, {});
    if (outcome.verdict != JobVerdict::Succeeded) {
        throw std::runtime_error("measuring " + video.string() + " failed: " + outcome.failureText);
    }
    return outcome.suggestion;
}

const char* kindName(testing::ClapEvent kind) {
    switch (kind) {
        case testing::ClapEvent::BoxWithClick:
            return "box with a click";
        case testing::ClapEvent::CutWithThump:
            return "cut with a thump";
        case testing::ClapEvent::BounceWithKnock:
            return "bounce with a knock";
    }
    return "";
}

struct Tally {
    int cases = 0;
    int withinFrame = 0;
    int wrong = 0;  // answered, more than a frame off
    std::vector<double> frameErrors;
};

}  // namespace

int main() {
    testing::EncoderFolder folder;
    folder.useRealEncoder();

    const std::vector<testing::ClapCase> corpus = testing::ClapCorpus();
    Tally all;
    Tally byKind[3];
    for (const testing::ClapCase& clap : corpus) {
        const fs::path clip = testing::MakeClapCase(clap, kSeconds);
        const Suggestion suggestion = suggestAlone(clip);
        Tally& kind = byKind[static_cast<int>(clap.kind)];
        for (Tally* tally : {&all, &kind}) {
            ++tally->cases;
        }
        if (!suggestion.found) {
            std::fprintf(stderr, "refused: %s\n", clip.filename().c_str());
            continue;
        }
        const double frames = std::abs(suggestion.soundLate - clap.soundLate) * clap.frameRate;
        for (Tally* tally : {&all, &kind}) {
            tally->frameErrors.push_back(frames);
            (frames <= 1 ? tally->withinFrame : tally->wrong) += 1;
        }
        std::fprintf(stderr, "%s: %.3f s for %.3f s (%.2f frames)\n", clip.filename().c_str(),
                     suggestion.soundLate, clap.soundLate, frames);
    }

    // Negatives: no answer is right. The sound of the next clip of the same kind (another seed,
    // another frame rate) under each kind's first picture, and that clip with its events silent.
    int negatives = 0;
    int negativesRefused = 0;
    for (std::size_t first = 0; first < corpus.size(); first += 6) {
        const fs::path picture = testing::ClapMaster(corpus[first], kSeconds);
        const fs::path otherSound = testing::ClapMaster(corpus[first + 2], kSeconds);
        const fs::path controls[] = {
            testing::MixedClip(picture, otherSound,
                               "clap-other-sound-" + std::to_string(first) + ".mkv"),
            testing::ClapMaster(corpus[first + 4], kSeconds, false)};
        for (const fs::path& control : controls) {
            ++negatives;
            const Suggestion suggestion = suggestAlone(control);
            negativesRefused += suggestion.found ? 0 : 1;
            if (suggestion.found) {
                std::fprintf(stderr, "answered a negative control: %s: %.3f s\n",
                             control.filename().c_str(), suggestion.soundLate);
            }
        }
    }

    const auto median = [](std::vector<double> values) {
        if (values.empty()) {
            return 0.0;
        }
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double share = 100.0 * all.withinFrame / all.cases;
    bench::PrintRow("Clap clips answered within one frame",
                    bench::Format("%d of %d (%.0f %%)", all.withinFrame, all.cases, share),
                    "at least 75 %", share >= 75);
    bench::PrintRow("Clap clips answered wrongly (over a frame off)",
                    bench::Format("%d", all.wrong), "none", all.wrong == 0);
    bench::PrintRow(
        "Clap clips: error median, worst",
        bench::Format("%.3f, %.3f frames", median(all.frameErrors),
                      all.frameErrors.empty()
                          ? 0.0
                          : *std::max_element(all.frameErrors.begin(), all.frameErrors.end())),
        "(reported)", true);
    for (int kind = 0; kind < 3; ++kind) {
        bench::PrintRow(bench::Format("Clap clips, %s: within one frame, wrong",
                                      kindName(static_cast<testing::ClapEvent>(kind))),
                        bench::Format("%d of %d, %d", byKind[kind].withinFrame, byKind[kind].cases,
                                      byKind[kind].wrong),
                        "(reported)", true);
    }
    bench::PrintRow("Clap negatives refused (another clip's sound; events without sound)",
                    bench::Format("%d of %d", negativesRefused, negatives), "all",
                    negativesRefused == negatives);
    return 0;
}
