// How the sync map does on real footage: videos that Debian packages ship, two to four minutes
// long, whose sound is given 2 to 5 jumps of 0.1 to 2 s each way (away from scene changes and
// silences) and one drifting piece, measured against copies in step (smaller and worse, at another
// frame rate); files with one offset and in step; copies of other footage. Then the map written
// back, the CPU of measuring and writing against bare runs of the encoder, and the memory of
// measuring against the video's length.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/mapped_job.h"
#include "measure/map_joins.h"
#include "measure/suggest_correction.h"
#include "media/probe.h"
#include "support/bench_support.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/map_corpus.h"
#include "support/placement_error.h"
#include "support/real_footage.h"
#include "support/recording_corpus.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;
using testing::CopyKind;

// A jump is found where the map has one this near it; further off, a map's jump is a phantom.
constexpr double kFoundReach = 2;
// Jumps are kept this far from scene changes, silences, each other and the ends.
constexpr double kClearOfEvents = 1.5;
// A piece stands where six windows of the levels (5 s long, 2.5 s apart) lie wholly in it: the map
// tells no piece much shorter than 17.5 s, and the wild's pieces last minutes.
constexpr double kShortestPiece = 20;
// The written sound is checked in windows of 2 s this far from any jump.
constexpr double kNearAJump = 0.5;
constexpr int kCheckRate = 8000;

MapSuggestion measureMap(const fs::path& source, const fs::path& copy) {
    const MapOutcome outcome =
        SuggestMapCorrection(testing::ProbedFile(source), testing::ProbedFile(copy), EncoderPath(),
                             [](const SuggestProgress&) {}, {}, {});
    if (outcome.verdict != JobVerdict::Succeeded) {
        throw std::runtime_error("measuring " + source.string() +
                                 " failed: " + outcome.failureText);
    }
    return outcome.map;
}

// Scene changes and the edges of silences in `video`, where no jump is put: a jump there is
// either easy to place or cannot be placed at all, and the wild has both kinds less often.
std::vector<double> eventsOf(const fs::path& video) {
    const std::string output = testing::CommandOutput(
        "ffmpeg -nostdin -i " + testing::ShellQuoted(video.string()) +
        " -vf \"select='gt(scene,0.3)',showinfo\" -af silencedetect=n=-45dB:d=0.4 -f null -");
    std::vector<double> events;
    std::string line;
    for (const char* marker : {"pts_time:", "silence_start: ", "silence_end: "}) {
        std::istringstream again(output);
        while (std::getline(again, line)) {
            const std::size_t at = line.find(marker);
            if (at != std::string::npos) {
                events.push_back(std::stod(line.substr(at + std::strlen(marker))));
            }
        }
    }
    std::sort(events.begin(), events.end());
    return events;
}

// A map of 2 to 5 jumps of 0.1 to 2 s either way, one piece drifting by 0.05 to 0.2 %.
SyncMap randomTruth(std::mt19937& random, double seconds, const std::vector<double>& events) {
    std::uniform_real_distribution<double> unit(0, 1);
    const int jumps = 2 + static_cast<int>(unit(random) * 4);
    std::vector<double> times;
    for (int attempt = 0; attempt < 10000 && static_cast<int>(times.size()) < jumps; ++attempt) {
        const double at = kShortestPiece + unit(random) * (seconds - 2 * kShortestPiece);
        const bool clear =
            std::none_of(events.begin(), events.end(),
                         [&](double e) { return std::abs(e - at) < kClearOfEvents; }) &&
            std::none_of(times.begin(), times.end(),
                         [&](double t) { return std::abs(t - at) < kShortestPiece; });
        if (clear) {
            times.push_back(std::round(at * 1000) / 1000);
        }
    }
    std::sort(times.begin(), times.end());
    SyncMap truth;
    double late = std::round((unit(random) * 1.6 - 0.8) * 1000) / 1000;
    truth.pieces.push_back({0, late});
    for (const double at : times) {
        double jump = 0.1 + unit(random) * 1.9;
        if (unit(random) < 0.5 || late + jump > 2.5) {
            jump = -jump;
        }
        if (late + jump < -2.5) {
            jump = -jump;
        }
        late = std::round((late + jump) * 1000) / 1000;
        truth.pieces.push_back({at, late});
    }
    SyncPiece& drifting =
        truth.pieces[static_cast<std::size_t>(unit(random) * truth.pieces.size())];
    drifting.driftPercent =
        std::round((0.05 + unit(random) * 0.15) * (unit(random) < 0.5 ? -1 : 1) * 10000) / 10000;
    return truth;
}

std::string mapText(const SyncMap& map) {
    std::string text;
    for (const SyncPiece& piece : map.pieces) {
        text += bench::Format(
            " [%.2f: %+.3f%s]", piece.from, piece.soundLate,
            piece.driftPercent != 0 ? bench::Format(" %+.3f %%", piece.driftPercent).c_str() : "");
    }
    return text;
}

struct Footage {
    std::string name;
    fs::path master;
    double frameRate;
    fs::path other;  // what a jump forward puts in
};

struct MapTally {
    int maps = 0;
    int jumps = 0;
    int found = 0;
    int phantoms = 0;
    std::vector<double> placement;     // seconds, of the jumps found
    std::vector<double> pieceErrors;   // frames, the worst moment of each piece
    std::vector<double> pieceMedians;  // frames, each piece's median
    int writtenChecks = 0;
    int writtenWithin = 0;
    int writtenUnjudged = 0;  // windows whose clean sound cannot show a placement
};

// Compares a measured map with its truth.
void judgeMap(MapTally& tally, const SyncMap& truth, const SyncMap& measured, double seconds,
              double frameRate, const std::string& what) {
    ++tally.maps;
    std::fprintf(stderr, "%s\n  truth:   %s\n  measured:%s\n", what.c_str(), mapText(truth).c_str(),
                 mapText(measured).c_str());
    std::vector<bool> matched(measured.pieces.size(), false);
    for (std::size_t i = 1; i < truth.pieces.size(); ++i) {
        ++tally.jumps;
        double nearest = 1e9;
        std::size_t which = 0;
        for (std::size_t j = 1; j < measured.pieces.size(); ++j) {
            const double distance = std::abs(measured.pieces[j].from - truth.pieces[i].from);
            if (distance < nearest) {
                nearest = distance;
                which = j;
            }
        }
        if (nearest <= kFoundReach) {
            ++tally.found;
            matched[which] = true;
            tally.placement.push_back(nearest);
        } else {
            std::fprintf(stderr, "  missed the jump at %.2f s\n", truth.pieces[i].from);
        }
    }
    for (std::size_t j = 1; j < measured.pieces.size(); ++j) {
        if (!matched[j]) {
            ++tally.phantoms;
            std::fprintf(stderr, "  phantom jump at %.2f s\n", measured.pieces[j].from);
        }
    }
    for (std::size_t i = 0; i < truth.pieces.size(); ++i) {
        const double from = truth.pieces[i].from + (i == 0 ? 0 : kClearOfEvents);
        const double to =
            (i + 1 < truth.pieces.size() ? truth.pieces[i + 1].from : seconds) - kClearOfEvents;
        std::vector<double> errors;
        for (double at = from; at <= to; at += 1) {
            errors.push_back(std::abs(SoundLateAt(measured, at) - SoundLateAt(truth, at)) *
                             frameRate);
        }
        if (!errors.empty()) {
            tally.pieceErrors.push_back(*std::max_element(errors.begin(), errors.end()));
            tally.pieceMedians.push_back(bench::Median(errors));
        }
    }
}

// Writes `truth` into a copy of `source` and checks its sound against the master's, away from
// the jumps.
void judgeWritten(MapTally& tally, const fs::path& source, const fs::path& master,
                  const SyncMap& truth, const std::string& name) {
    const MediaInfo info = testing::ProbedFile(source);
    const MapJoinsOutcome joins = MeasureMapJoins(info, truth, EncoderPath(), {}, {});
    if (joins.verdict != JobVerdict::Succeeded) {
        throw std::runtime_error("joins of " + name + ": " + joins.failureText);
    }
    const fs::path output = testing::ClipFolder() / (name + "-fixed.mp4");
    const JobResult result =
        RunCorrectionJob(PrepareMappedJob({truth, joins.joins, true}, info, *joins.span,
                                          *SafeOutput::Create(output.string()), EncoderPath()),
                         [](const JobProgress&) {}, {});
    if (result.verdict != JobVerdict::Succeeded) {
        throw std::runtime_error("writing " + name + ": " + result.failureText);
    }
    const std::vector<float> written = testing::DecodedSound(output, kCheckRate);
    const std::vector<float> clean = testing::DecodedSound(master, kCheckRate);
    // The clean sound 5 ms late: a window in which the check cannot find those 5 ms (a steady
    // tone, silence) cannot judge the written sound either.
    constexpr int kProbeSamples = kCheckRate / 200;
    std::vector<float> probe(kProbeSamples, 0.0f);
    probe.insert(probe.end(), clean.begin(), clean.end());
    const double seconds = static_cast<double>(written.size()) / kCheckRate;
    for (double at = 0.5; at + 2 < seconds; at += 3) {
        const bool nearAJump =
            std::any_of(truth.pieces.begin() + 1, truth.pieces.end(), [&](const SyncPiece& piece) {
                return at + 2 > piece.from - kNearAJump && at < piece.from + kNearAJump;
            });
        // Past the source's end there is no sound to read along the map: the output is silent.
        if (nearAJump || at + 2 + SoundLateAt(truth, at + 2) > seconds) {
            continue;
        }
        const double probeLate = testing::PlacementError(probe, clean, kCheckRate, 0, 1, at);
        if (std::abs(probeLate - 0.005) > 0.0005) {
            ++tally.writtenUnjudged;
            continue;
        }
        const double error = testing::PlacementError(written, clean, kCheckRate, 0, 1, at);
        ++tally.writtenChecks;
        if (std::abs(error) <= 0.001) {
            ++tally.writtenWithin;
        } else {
            std::fprintf(stderr, "  written %s: %.1f ms off at %.1f s\n", name.c_str(),
                         error * 1000, at);
        }
    }
}

std::optional<double> cpuOf(const std::function<bool()>& run) {
    const double before = bench::CpuSecondsSoFar();
    if (!run()) {
        return std::nullopt;
    }
    return bench::CpuSecondsSoFar() - before;
}

// The peak memory of measuring the map of `source` against `copy`, in a process of its own.
double measuringMemoryMiB(const char* self, const fs::path& source, const fs::path& copy) {
    const std::string output = testing::CommandOutput(
        testing::ShellQuoted(self) + " --measure-only " + testing::ShellQuoted(source.string()) +
        " " + testing::ShellQuoted(copy.string()));
    const std::size_t at = output.rfind("peak ");
    if (at == std::string::npos) {
        throw std::runtime_error("the measuring process said: " + output);
    }
    return std::stod(output.substr(at + 5));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--measure-only") {
        measureMap(argv[2], argv[3]);
        std::printf("peak %.1f\n", bench::PeakMemoryMiB());
        return 0;
    }
    testing::EncoderFolder folder;
    folder.useRealEncoder();

    std::vector<Footage> footage;
    // Footage of one's own in place of the packaged corpus, to check the work on material it was
    // not built on: ORVANTA_BENCH_VIDEOS lists video files, such as those `scripts/real-footage
    // held-out` fetches.
    for (const std::string& video : bench::ListFromEnvironment("ORVANTA_BENCH_VIDEOS")) {
        const fs::path master =
            testing::MasterOf(video, "other-" + fs::path(video).stem().string() + ".mp4");
        footage.push_back({master.stem().string(), master, testing::FrameRateOf(master),
                           testing::RealMaster("diver.mov", "diver.mp4")});
    }
    if (footage.empty() &&
        (bench::Wanted("maps") || bench::Wanted("cpu") || bench::Wanted("memory"))) {
        footage.push_back({"cartoons", testing::CartoonsMaster("cartoons.mp4"), 12,
                           testing::RealMaster("diver.mov", "diver.mp4")});
        footage.push_back({"compilation", testing::CompilationMaster("compilation.mp4"), 25,
                           testing::RealMaster("play101.mkv", "play101.mp4")});
    }

    MapTally tally;
    int oneOffset = 0, oneOffsetRight = 0, inStep = 0, inStepSaidSo = 0, unrelated = 0,
        unrelatedRefused = 0;
    std::mt19937 random(20261217);
    if (bench::Wanted("maps")) {
        for (const Footage& f : footage) {
            const double seconds = testing::DurationOf(f.master);
            const std::vector<double> events = eventsOf(f.master);
            const std::vector<std::pair<CopyKind, const char*>> copies = {
                {CopyKind::Degraded, "worse"}, {CopyKind::OtherFrameRate, "other-rate"}};
            for (const auto& [kind, kindName] : copies) {
                const fs::path copy =
                    testing::CopyOf(f.master, kind, f.name + "-" + kindName + ".mp4");
                for (int variant = 0; variant < 2; ++variant) {
                    const SyncMap truth = randomTruth(random, seconds, events);
                    const std::string name =
                        f.name + "-map" + std::to_string(variant) + "-" + kindName;
                    const fs::path source =
                        testing::FootageOutOfStepBy(f.master, truth, f.other, name + ".mp4");
                    const MapSuggestion measured = measureMap(source, copy);
                    judgeMap(tally, truth, MapOfPieces(measured.pieces), seconds, f.frameRate,
                             name + " against the copy " + kindName);
                    for (const UndecidedMapStretch& stretch : measured.undecided) {
                        std::fprintf(stderr, "  undecided %.1f to %.1f s: %s\n", stretch.from,
                                     stretch.to, stretch.why.c_str());
                    }
                    if (variant == 0) {
                        judgeWritten(tally, source, f.master, truth, name);
                    }
                }
                // One offset, and in step: one piece, and nothing to fix.
                for (const double late : {0.437, 0.0}) {
                    const std::string name =
                        f.name + "-constant" + std::to_string(late) + "-" + kindName;
                    const SyncMap truth{{{0, late}}};
                    const MapSuggestion measured = measureMap(
                        testing::FootageOutOfStepBy(f.master, truth, f.other, name + ".mp4"), copy);
                    const bool onePiece = measured.pieces.size() == 1;
                    const bool right =
                        onePiece && measured.suggestion.found &&
                        std::abs(measured.suggestion.soundLate - late) * f.frameRate <= 1;
                    std::fprintf(
                        stderr, "%s: %zu pieces, %s\n", name.c_str(), measured.pieces.size(),
                        measured.suggestion.found
                            ? bench::Format("%.3f s", measured.suggestion.soundLate).c_str()
                            : measured.suggestion.reason.c_str());
                    if (late == 0) {
                        ++inStep;
                        inStepSaidSo += onePiece && NothingToFix(measured.suggestion) ? 1 : 0;
                    } else {
                        ++oneOffset;
                        oneOffsetRight += right ? 1 : 0;
                    }
                }
            }
        }
        // Each footage against a copy of a video it does not hold: nothing is to be found.
        for (std::size_t i = 0; i < footage.size(); ++i) {
            const Footage& f = footage[i];
            const std::string stranger = i == 0 ? "diver.mov" : "play107.mkv";
            const fs::path strangerMaster =
                testing::RealMaster(stranger, "stranger-" + stranger + ".mp4", 120);
            const MapSuggestion measured =
                measureMap(f.master, testing::CopyOf(strangerMaster, CopyKind::Degraded,
                                                     "stranger-" + stranger + "-worse.mp4"));
            ++unrelated;
            unrelatedRefused += measured.suggestion.found ? 0 : 1;
            std::fprintf(
                stderr, "%s against a copy of %s: %s\n", f.name.c_str(), stranger.c_str(),
                measured.suggestion.found ? "answered" : measured.suggestion.reason.c_str());
        }

        const double worstPlacement =
            tally.placement.empty()
                ? 0
                : *std::max_element(tally.placement.begin(), tally.placement.end());
        const double worstPiece =
            tally.pieceErrors.empty()
                ? 0
                : *std::max_element(tally.pieceErrors.begin(), tally.pieceErrors.end());
        bench::PrintRow("Maps on real footage: jumps found, phantom jumps",
                        bench::Format("%d of %d in %d maps, %d phantoms", tally.found, tally.jumps,
                                      tally.maps, tally.phantoms),
                        "all, none", tally.found == tally.jumps && tally.phantoms == 0);
        bench::PrintRow(
            "Maps: jump placement, median and worst",
            bench::Format("%.2f s, %.2f s", bench::Median(tally.placement), worstPlacement),
            "each within 0.5 s", worstPlacement <= 0.5);
        bench::PrintRow("Maps: each piece's offset, worst moment and median",
                        bench::Format("worst %.2f frames; median of pieces %.2f frames", worstPiece,
                                      bench::Median(tally.pieceMedians)),
                        "within 1 frame, median 0.25",
                        worstPiece <= 1 && bench::Median(tally.pieceMedians) <= 0.25);
        bench::PrintRow("Maps written: the sound within 1 ms, 0.5 s or more from a jump",
                        bench::Format("%d of %d windows (%d more cannot tell)", tally.writtenWithin,
                                      tally.writtenChecks, tally.writtenUnjudged),
                        "all", tally.writtenWithin == tally.writtenChecks);
        bench::PrintRow("Maps: one offset told as one piece within a frame",
                        bench::Format("%d of %d", oneOffsetRight, oneOffset), "all",
                        oneOffsetRight == oneOffset);
        bench::PrintRow("Maps: in step told \"nothing to fix\"",
                        bench::Format("%d of %d", inStepSaidSo, inStep), "all",
                        inStepSaidSo == inStep);
        bench::PrintRow("Maps: copies of other footage refused",
                        bench::Format("%d of %d", unrelatedRefused, unrelated), "all",
                        unrelatedRefused == unrelated);
    }

    if (bench::Wanted("cpu")) {
        const Footage& f = footage.back();
        std::mt19937 cpuRandom(7);
        const SyncMap truth = randomTruth(cpuRandom, testing::DurationOf(f.master), {});
        const fs::path source =
            testing::FootageOutOfStepBy(f.master, truth, f.other, f.name + "-cpu.mp4");
        const fs::path copy = testing::CopyOf(f.master, CopyKind::Degraded, f.name + "-worse.mp4");
        const auto bare = [](const fs::path& video) {
            return bench::RunBare(
                       {EncoderPath(), "-nostdin", "-i", video.string(), "-f", "null", "-"}) == 0;
        };
        const bench::Comparison measuring = bench::CompareAlternatingTimes(
            3, [&] { return cpuOf([&] { return measureMap(source, copy), true; }); },
            [&] { return cpuOf([&] { return bare(source) && bare(copy); }); });
        // Where the measuring's CPU goes: the encoder's runs, or this process's own work.
        const bench::CpuTimes before = bench::CpuNow();
        measureMap(source, copy);
        const bench::CpuTimes after = bench::CpuNow();
        bench::PrintRow("Measuring a map, CPU against bare decodes of both files",
                        bench::Format("%.2f s against %.2f s: %.3f (the encoder %.2f s, the "
                                      "measuring itself %.2f s)",
                                      measuring.ours, measuring.baseline, measuring.ratio(),
                                      after.children - before.children, after.self - before.self),
                        "at most 1.10", measuring.ratio() <= 1.1);

        const MediaInfo info = testing::ProbedFile(source);
        const fs::path written = testing::ClipFolder() / "cpu-written.mp4";
        const bench::Comparison writing = bench::CompareAlternatingTimes(
            3,
            [&] {
                return cpuOf([&] {
                    const MapJoinsOutcome joins =
                        MeasureMapJoins(info, truth, EncoderPath(), {}, {});
                    return joins.verdict == JobVerdict::Succeeded &&
                           RunCorrectionJob(
                               PrepareMappedJob({truth, joins.joins, true}, info, *joins.span,
                                                *SafeOutput::Create(written.string()),
                                                EncoderPath()),
                               [](const JobProgress&) {}, {})
                                   .verdict == JobVerdict::Succeeded;
                });
            },
            [&] {
                return cpuOf([&] {
                    return bench::RunBare({EncoderPath(), "-nostdin", "-y", "-i", source.string(),
                                           "-map", "0:v", "-map", "0:a", "-c:v", "copy", "-c:a",
                                           "aac", "-b:a", "256k", written.string()}) == 0;
                });
            });
        bench::PrintRow("Writing a map, CPU against re-encoding the sound alone (picture copied)",
                        bench::Format("%.2f s against %.2f s: %.3f", writing.ours, writing.baseline,
                                      writing.ratio()),
                        "at most 1.50", writing.ratio() <= 1.5);
    }

    if (bench::Wanted("memory")) {
        // The compilation played over and over to two lengths; the growth between them carried on
        // to two hours.
        const Footage& f = footage.back();
        std::vector<double> peaks;
        const std::vector<double> minutes = {5, 15};
        for (const double length : minutes) {
            const std::string name = bench::Format("long-%.0f", length);
            const fs::path master = testing::MasterOf(f.master, name + ".mp4", length * 60);
            const fs::path copy = testing::CopyOf(master, CopyKind::Degraded, name + "-copy.mp4");
            const fs::path source = testing::FootageOutOfStepBy(
                master, {{{0, 0.3}, {length * 30, 0.9}}}, f.other, name + "-source.mp4");
            peaks.push_back(measuringMemoryMiB(argv[0], source, copy));
        }
        const double perMinute = (peaks[1] - peaks[0]) / (minutes[1] - minutes[0]);
        const double twoHours = peaks[1] + perMinute * (120 - minutes[1]);
        bench::PrintRow("Measuring a map, peak memory",
                        bench::Format("%.0f MiB at 5 min, %.0f at 15: %.1f MiB a minute, %.0f MiB "
                                      "for two hours",
                                      peaks[0], peaks[1], perMinute, twoHours),
                        "at most 200 MiB for two hours", twoHours <= 200);
    }
    return 0;
}
