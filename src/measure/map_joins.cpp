/*
 * Finds, for each jump of a sync map, the quietest moment nearby at which the sound should join.
 * MapJoinWindows puts a window around each jump between neighbouring pieces, and JoinReadsOn
 * decides whether the piece after needs its own sound decoded. BuildMapJoinsCommandLine then has
 * one encoder run write the picture's packet list and each window's sound into scratch files.
 * MeasureMapJoins reads those files back, pads any window that starts before the source with
 * silence, and picks each join with QuietestJoin. Windows, readsOn and the pairs in soundPaths are
 * all indexed alike, window i lying between pieces i and i+1.
 */
#include "measure/map_joins.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "job/scratch_folder.h"
#include "measure/envelopes.h"
#include "measure/scratch_files.h"
#include "media/time_code.h"
#include "platform/path_bytes.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// The sound's power in a 10-ms step, from its level in decibels.
double power(const std::vector<double>& levels, std::size_t step) {
    // Decibels become power as 10^(dB/10), so -20 dB gives 0.01; a step past the end of the levels
    // counts as silence, 0.
    return step < levels.size() ? std::pow(10.0, levels[step] / 10) : 0.0;
}

}  // namespace

bool JoinReadsOn(const SyncPiece& before, const SyncPiece& after) {
    // The piece before is carried on to the later piece's start along its drift: with lateness 1.0
    // s, drift 0.1 % and starts 0 and 100, it would be 1.1 s late there; an after piece 0.5 s late
    // reads sound from earlier in the source, so it reads on, while equal lateness counts as a
    // cut.
    const double lateBefore =
        before.soundLate + before.driftPercent / 100 * (after.from - before.from);
    return after.soundLate < lateBefore;
}

// There is one window per neighbouring pair, so n pieces give n-1 windows, and a map of zero or
// one piece gives none.
std::vector<JoinWindow> MapJoinWindows(const SyncMap& map) {
    std::vector<JoinWindow> windows;
    for (std::size_t i = 1; i < map.pieces.size(); ++i) {
        const SyncPiece& before = map.pieces[i - 1];
        const SyncPiece& after = map.pieces[i];
        // The reach is also held to half the gap back to the piece before. With starts 0, 10 and
        // 10.5, the window at 10 gets min(0.4, 5, 0.25) = 0.25 s.
        double reach = std::min(kJoinReach, (after.from - before.from) / 2);
        if (i + 1 < map.pieces.size()) {
            reach = std::min(reach, (map.pieces[i + 1].from - after.from) / 2);
        }
        JoinWindow window;
        window.from = after.from - reach;
        window.seconds = 2 * reach;
        // The piece before is followed along its drift to the window's start. Both source times
        // may come out negative when the window starts before the source's sound.
        window.beforeFrom = window.from + before.soundLate +
                            before.driftPercent / 100 * (window.from - before.from);
        window.afterFrom = window.from + after.soundLate;
        windows.push_back(window);
    }
    return windows;
}

double QuietestJoin(const JoinWindow& window, const std::vector<float>& before,
                    const std::vector<float>& after, int rate) {
    const std::vector<double> beforeLevels = LevelsInDecibels(before, rate);
    const std::vector<double> afterLevels = LevelsInDecibels(after, rate);
    const double jump = window.from + window.seconds / 2;
    // The header gives joins to the hundredth of a second, so an 0.8 s window gives 80 steps, each
    // judged at its middle.
    const auto steps = static_cast<std::size_t>(std::floor(window.seconds * kEnvelopeRate));
    double best = jump;
    double quietest = 0;
    bool found = false;
    for (std::size_t step = 0; step < steps; ++step) {
        const double moment = window.from + (static_cast<double>(step) + 0.5) / kEnvelopeRate;
        // Where the join reads on, `after` is empty and only the sound it cuts out of counts.
        const double heard =
            power(beforeLevels, step) + (after.empty() ? 0 : power(afterLevels, step));
        const bool nearer = std::abs(moment - jump) < std::abs(best - jump);
        // The first step is always taken and a strictly quieter one replaces it. An equal power
        // wins only when it lies nearer the jump. With no steps, the jump itself is returned.
        if (!found || heard < quietest || (heard == quietest && nearer)) {
            best = moment;
            quietest = heard;
            found = true;
        }
    }
    return best;
}

namespace {

// A window starting before the source (from -0.3 s, 0.8 s long) seeks to 0 and shortens to 0.5 s,
// so the decoded sound still ends where the window ends.
void addJoinInput(CommandLine& line, const std::string& source, double from, double seconds) {
    line.bare("-ss").bare(WriteDecimal(std::max(0.0, from)));
    line.bare("-t").bare(WriteDecimal(seconds + std::min(0.0, from)));
    line.bare("-i").quoted(source);
}

// `input` counts the encoder's inputs in the order they were added, with 0 being the plain source
// that feeds the picture list.
void addJoinOutput(CommandLine& line, int input, const std::string& path) {
    line.bare("-map").bare(std::to_string(input) + ":a:0");
    line.bare("-af").bare("aresample=async=1:first_pts=0");
    line.bare("-ac").bare("1").bare("-ar").bare(std::to_string(kJoinLevelRate));
    line.bare("-f").bare("f32le").quoted(path);
}

// The window's sound from `from` on as decoded, with silence before the source's start.
std::vector<float> fromWindowStart(std::vector<float> samples, double from) {
    if (from < 0) {
        // A window from -0.3 s at 8000 Hz gets 2400 zero samples in front, which puts sample 0
        // back at the window's start.
        samples.insert(samples.begin(),
                       static_cast<std::size_t>(std::llround(-from * kJoinLevelRate)), 0.0f);
    }
    return samples;
}

}  // namespace

CommandLine BuildMapJoinsCommandLine(const std::string& encoderPath, const std::string& source,
                                     const std::vector<JoinWindow>& windows,
                                     const std::vector<bool>& readsOn,
                                     const std::string& pictureListPath,
                                     const std::vector<std::string>& soundPaths) {
    CommandLine line(encoderPath);
    line.bare("-i").quoted(source);
    // The second input for a window is added only for a cut. The output loop below must skip under
    // the same readsOn test, or its -map numbers would point at the wrong inputs.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        addJoinInput(line, source, windows[i].beforeFrom, windows[i].seconds);
        if (!readsOn[i]) {
            addJoinInput(line, source, windows[i].afterFrom, windows[i].seconds);
        }
    }
    line.bare("-y");
    AddPictureListOutput(line, pictureListPath);
    // Input 0 is the whole source used for the picture list, so the join inputs start at 1.
    int input = 1;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // soundPaths is indexed at 2i and 2i+1 whether or not the after sound is written.
        addJoinOutput(line, input++, soundPaths[2 * i]);
        if (!readsOn[i]) {
            addJoinOutput(line, input++, soundPaths[2 * i + 1]);
        }
    }
    return line;
}

MapJoinsOutcome MeasureMapJoins(const MediaInfo& video, const SyncMap& map,
                                const std::string& encoderPath, const CancelQuery& shouldCancel,
                                const MessagePump& pump) {
    MapJoinsOutcome outcome;
    const ScratchFolder scratch("joins");
    // An empty path means no scratch folder could be made, and nothing is run.
    if (scratch.path().empty()) {
        outcome.failureText = "No temporary folder can be written.";
        return outcome;
    }
    const std::vector<JoinWindow> windows = MapJoinWindows(map);
    std::vector<bool> readsOn;
    std::vector<std::string> soundPaths;
    std::vector<std::string> files = {video.fileName};
    const fs::path list = scratch.path() / "picture.txt";
    files.push_back(BytesFromPath(list));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // Window i lies between pieces i and i+1, which is why the count of windows bounds i + 1.
        readsOn.push_back(JoinReadsOn(map.pieces[i], map.pieces[i + 1]));
        for (const char* side : {"before", "after"}) {
            soundPaths.push_back(
                BytesFromPath(scratch.path() / ("join" + std::to_string(i) + side + ".f32")));
            files.push_back(soundPaths.back());
        }
    }
    // Progress counts against the source's duration, or 0 when it cannot be read, and each update
    // is dropped.
    const JobOutcome run = RunJob(
        BuildMapJoinsCommandLine(encoderPath, video.fileName, windows, readsOn, BytesFromPath(list),
                                 soundPaths),
        ReadTimeCode(video.duration).value_or(0.0), files, [](const JobProgress&) {}, shouldCancel,
        pump);
    outcome.verdict = run.verdict;
    outcome.failureText = run.failureText;
    if (run.verdict != JobVerdict::Succeeded) {
        return outcome;
    }
    outcome.span = ReadPictureSpan(ReadScratchText(list));
    // A run that succeeded but left no readable picture span is still a failure.
    if (!outcome.span) {
        outcome.verdict = JobVerdict::Failed;
        outcome.failureText = kNoPictureText;
        return outcome;
    }
    // There is one join per window, in map order. For a cut, each side is read from its own file
    // and padded from its own start.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const std::vector<float> before = fromWindowStart(
            ReadScratchSamples(PathFromBytes(soundPaths[2 * i])), windows[i].beforeFrom);
        const std::vector<float> after =
            readsOn[i] ? std::vector<float>()
                       : fromWindowStart(ReadScratchSamples(PathFromBytes(soundPaths[2 * i + 1])),
                                         windows[i].afterFrom);
        outcome.joins.push_back(QuietestJoin(windows[i], before, after, kJoinLevelRate));
    }
    return outcome;
}

}  // namespace orvanta
