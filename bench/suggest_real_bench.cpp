// How Suggest does on real footage: videos that Debian packages ship (cartoons at 12 frames a
// second, a diving clip, a channel ident, a clip whose sound is silent), shifted by known amounts
// with and without coding the picture again, against copies in step made the ways copies differ in
// the wild (smaller and worse, trimmed, at another frame rate, drifting, sped up), one copy out of
// step with itself, and negative controls (a picture with another clip's sound, a clip against
// another clip's copy). Then the CPU it costs against bare decoding of the same files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "encoder/encoder_path.h"
#include "measure/measure_tracks.h"
#include "measure/suggest_correction.h"
#include "media/probe.h"
#include "support/bench_support.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/offset_corpus.h"
#include "support/real_footage.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;
using testing::CopyKind;

// How far into the video the last suggestion measured: its last pass's end.
double measuredUpTo = kLongestMeasuredSeconds;

Suggestion suggestProbed(const MediaInfo& video, const std::optional<MediaInfo>& copy) {
    const SuggestOutcome outcome = SuggestCorrection(
        video, copy, EncoderPath(),
        [](const SuggestProgress& progress) { measuredUpTo = progress.span.end; }, {}, {});
    if (outcome.verdict != JobVerdict::Succeeded) {
        throw std::runtime_error("measuring " + video.fileName + " failed: " + outcome.failureText);
    }
    return outcome.suggestion;
}

Suggestion suggest(const fs::path& video, const std::optional<fs::path>& copy = std::nullopt) {
    return suggestProbed(testing::ProbedFile(video),
                         copy ? std::optional(testing::ProbedFile(*copy)) : std::nullopt);
}

struct Master {
    std::string name;
    fs::path path;
    double frameRate;
    bool longEnoughToTrim;
};

// The tally of one mode.
struct Tally {
    int cases = 0;
    int answered = 0;
    int wrong = 0;  // more than one frame off
    std::vector<double> frameErrors;
    int inStep = 0;
    int inStepSaidSo = 0;

    void judge(const Suggestion& suggestion, double truth, double frameRate, const char* what) {
        ++cases;
        if (!suggestion.found) {
            std::fprintf(stderr, "refused: %s: %s\n", what, suggestion.reason.c_str());
            return;
        }
        ++answered;
        const double error = std::abs(suggestion.soundLate - truth) * frameRate;
        frameErrors.push_back(error);
        if (error > 1) {
            ++wrong;
            std::fprintf(stderr, "wrong: %s: %.3f s for %.3f s\n", what, suggestion.soundLate,
                         truth);
        }
        if (truth == 0) {
            ++inStep;
            inStepSaidSo += NothingToFix(suggestion) ? 1 : 0;
        }
    }
};

// Footage of one's own in place of the packaged corpus, to check the work on material it was
// not built on: ORVANTA_BENCH_VIDEOS lists video files, each looped to a length in seconds
// where one follows an "@", for example "/videos/intro.mpg,/videos/ball.mp4@120".
std::vector<Master> otherFootage() {
    std::vector<Master> masters;
    for (const std::string& item : bench::ListFromEnvironment("ORVANTA_BENCH_VIDEOS")) {
        const std::size_t at = item.rfind('@');
        const fs::path video = item.substr(0, at);
        const double seconds = at == std::string::npos ? 0 : std::stod(item.substr(at + 1));
        const std::string name = "other-" + video.stem().string() + "-" + std::to_string(seconds);
        const fs::path master = testing::MasterOf(video, name + ".mp4", seconds);
        masters.push_back(
            {name, master, testing::FrameRateOf(master), testing::DurationOf(master) >= 60});
    }
    return masters;
}

}  // namespace

int main() {
    testing::EncoderFolder folder;
    folder.useRealEncoder();

    std::vector<Master> masters = otherFootage();
    const bool packagedCorpus = masters.empty();
    const auto add = [&](const std::string& name, auto make, double rate, bool trim) {
        if (packagedCorpus && bench::Wanted(name)) {
            masters.push_back({name, make(), rate, trim});
        }
    };
    add(
        "cartoons", [] { return testing::CartoonsMaster("cartoons.mp4"); }, 12, true);
    add(
        "diver", [] { return testing::RealMaster("diver.mov", "diver.mp4", 120); }, 25, true);
    add(
        "ident", [] { return testing::RealMaster("ChID-BLITS-EBU.mp4", "ident.mp4", 140); }, 8,
        true);
    add(
        "cartoon", [] { return testing::RealMaster("win005.mkv", "cartoon.mp4"); }, 12, false);
    add(
        "diver-once", [] { return testing::RealMaster("diver.mov", "diver-once.mp4"); }, 25, false);

    Tally alone, againstCopy;
    int negatives = 0, negativesRefused = 0, outOfStep = 0, outOfStepRefused = 0;
    const double offsets[] = {0, 0.15, 0.4, 1.0, -0.2, -2.5};
    for (const Master& master : masters) {
        struct Source {
            fs::path path;
            double truth;
        };
        std::vector<Source> sources;
        for (const double offset : offsets) {
            const std::string name = master.name + "-" + std::to_string(offset);
            const fs::path shifted = testing::OutOfStepCopy(master.path, name + ".mkv", offset);
            sources.push_back({shifted, offset});
            if (offset == 0.4 || offset == -2.5) {
                sources.push_back({testing::ReEncoded(shifted, name + "-coded.mp4"), offset});
            }
        }
        sources.push_back(
            {testing::OutOfStepCopy(master.path, master.name + "-drift.mkv", 0.4, 0.1), 0.4});

        std::vector<fs::path> copies;
        for (const CopyKind kind : {CopyKind::Degraded, CopyKind::Trimmed, CopyKind::OtherFrameRate,
                                    CopyKind::Drifting, CopyKind::SpedUp}) {
            if (kind != CopyKind::Trimmed || master.longEnoughToTrim) {
                copies.push_back(testing::CopyOf(
                    master.path, kind,
                    master.name + "-copy-" + std::to_string(static_cast<int>(kind)) + ".mp4"));
            }
        }
        // Each source against the degraded copy and one other kind in turn, so that every kind
        // meets every shift across the masters without the cross product's hours.
        std::size_t turn = masters.size();
        for (const Source& source : sources) {
            alone.judge(suggest(source.path), source.truth, master.frameRate,
                        source.path.filename().c_str());
            const std::size_t other = 1 + turn++ % (copies.size() - 1);
            for (const fs::path& copy : {copies[0], copies[other]}) {
                againstCopy.judge(
                    suggest(source.path, copy), source.truth, master.frameRate,
                    (source.path.filename().string() + " against " + copy.filename().string())
                        .c_str());
            }
        }
        const fs::path reTimed =
            testing::CopyOf(master.path, CopyKind::ReTimed, master.name + "-retimed.mp4");
        for (const Source& source : {sources[1], sources.back()}) {
            ++outOfStep;
            const Suggestion suggestion = suggest(source.path, reTimed);
            outOfStepRefused += suggestion.found ? 0 : 1;
            if (suggestion.found) {
                std::fprintf(stderr, "answered against a re-timed copy: %s\n",
                             source.path.filename().c_str());
            }
        }
    }

    // Negative controls: a picture with another clip's sound, alone and against the picture's
    // copy; a clip against another clip's copy; a clip whose sound is silent.
    std::vector<std::pair<fs::path, std::optional<fs::path>>> controls;
    for (std::size_t i = 0; i < masters.size(); ++i) {
        const Master& a = masters[i];
        const Master& b = masters[(i + 1) % masters.size()];
        if (&a == &b) {
            break;
        }
        const fs::path mixed =
            testing::MixedClip(a.path, b.path, a.name + "-with-" + b.name + "-sound.mkv");
        controls.push_back({mixed, std::nullopt});
        controls.push_back(
            {mixed,
             testing::CopyOf(a.path, CopyKind::Degraded,
                             a.name + "-copy-" +
                                 std::to_string(static_cast<int>(CopyKind::Degraded)) + ".mp4")});
        controls.push_back(
            {a.path,
             testing::CopyOf(b.path, CopyKind::Degraded,
                             b.name + "-copy-" +
                                 std::to_string(static_cast<int>(CopyKind::Degraded)) + ".mp4")});
    }
    if (bench::Wanted("cockatoo")) {
        const fs::path silent = testing::RealMaster("cockatoo.mp4", "cockatoo.mp4", 112);
        controls.push_back({silent, std::nullopt});
        controls.push_back(
            {silent, testing::CopyOf(silent, CopyKind::Degraded, "cockatoo-copy.mp4")});
    }
    for (const auto& [control, copy] : controls) {
        ++negatives;
        const Suggestion suggestion = suggest(control, copy);
        negativesRefused += suggestion.found ? 0 : 1;
        if (suggestion.found) {
            std::fprintf(stderr, "answered a negative control: %s%s\n", control.filename().c_str(),
                         copy ? (" against " + copy->filename().string()).c_str() : "");
        }
    }

    const auto report = [](const char* mode, const Tally& tally, bool targets) {
        const double share = tally.cases ? 100.0 * tally.answered / tally.cases : 0;
        const double worst =
            tally.frameErrors.empty()
                ? 0
                : *std::max_element(tally.frameErrors.begin(), tally.frameErrors.end());
        bench::PrintRow(bench::Format("Real footage, %s: cases answered", mode),
                        bench::Format("%d of %d (%.0f %%)", tally.answered, tally.cases, share),
                        targets ? "at least 95 %" : "(reported)", !targets || share >= 95);
        bench::PrintRow(bench::Format("Real footage, %s: error median, worst", mode),
                        bench::Format("%.3f, %.3f frames", bench::Median(tally.frameErrors), worst),
                        targets ? "at most 0.25, 1 frame" : "(reported)",
                        !targets || (bench::Median(tally.frameErrors) <= 0.25 && worst <= 1));
        bench::PrintRow(bench::Format("Real footage, %s: wrong answers (over a frame off)", mode),
                        bench::Format("%d", tally.wrong), "none", tally.wrong == 0);
        bench::PrintRow(bench::Format("Real footage, %s: in step told \"nothing to fix\"", mode),
                        bench::Format("%d of %d answered", tally.inStepSaidSo, tally.inStep), "all",
                        tally.inStepSaidSo == tally.inStep);
    };
    report("against a copy", againstCopy, true);
    report("from the video alone", alone, false);
    bench::PrintRow("Real footage: copies out of step with themselves refused",
                    bench::Format("%d of %d", outOfStepRefused, outOfStep), "all",
                    outOfStepRefused == outOfStep);
    bench::PrintRow("Real footage: negative controls refused",
                    bench::Format("%d of %d", negativesRefused, negatives), "all",
                    negativesRefused == negatives);

    // CPU against bare decoding, over the span measured: a long 720p clip made from the diver.
    if (bench::Wanted("cpu")) {
        const fs::path long720 = testing::MakeClip(
            "diver-720p.mp4", "-stream_loop -1 -t 300 -i " +
                                  testing::ShellQuoted(testing::RealVideo("diver.mov").string()) +
                                  " -vf scale=1280:720 -c:v libx264 -preset veryfast -c:a aac");
        const fs::path copy = testing::CopyOf(long720, CopyKind::Degraded, "diver-720p-copy.mp4");
        // The probes stand outside: they run before any measuring, as loading a video does.
        const MediaInfo source = testing::ProbedFile(long720);
        const MediaInfo copyInfo = testing::ProbedFile(copy);
        const auto cpuOf = [](const std::function<bool()>& run) -> std::optional<double> {
            const double before = bench::CpuSecondsSoFar();
            if (!run()) {
                return std::nullopt;
            }
            return bench::CpuSecondsSoFar() - before;
        };
        // Over the span measured: Orvanta's run goes first and says how far it measured.
        const auto bare = [](const fs::path& video) {
            return bench::RunBare({EncoderPath(), "-nostdin", "-t", std::to_string(measuredUpTo),
                                   "-i", video.string(), "-f", "null", "-"}) == 0;
        };
        const bench::Comparison aloneCpu = bench::CompareAlternatingTimes(
            3, [&] { return cpuOf([&] { return suggestProbed(source, {}), true; }); },
            [&] { return cpuOf([&] { return bare(long720); }); });
        bench::PrintRow("Suggest alone, CPU against bare decoding (5 min of 720p)",
                        bench::Format("%.2f s against %.2f s: %.3f", aloneCpu.ours,
                                      aloneCpu.baseline, aloneCpu.ratio()),
                        "at most 1.10", aloneCpu.ratio() <= 1.1);
        const bench::Comparison copyCpu = bench::CompareAlternatingTimes(
            3, [&] { return cpuOf([&] { return suggestProbed(source, copyInfo), true; }); },
            [&] { return cpuOf([&] { return bare(long720) && bare(copy); }); });
        bench::PrintRow(bench::Format("Suggest against a copy, CPU against both bare decodes "
                                      "(the first %.0f s measured)",
                                      measuredUpTo),
                        bench::Format("%.2f s against %.2f s: %.3f", copyCpu.ours, copyCpu.baseline,
                                      copyCpu.ratio()),
                        "at most 1.10", copyCpu.ratio() <= 1.1);
    }
    return 0;
}
