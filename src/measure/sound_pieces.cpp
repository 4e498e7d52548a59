#include "measure/sound_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "measure/envelopes.h"

namespace orvanta {

namespace {

// Windows of the sounds' level changes along the largest piece's line: long enough to be
// unique, half overlapping, so that a jump is placed to a window's step before shorter windows
// place it closer.
constexpr double kLevelWindowSeconds = 5;
constexpr double kLevelStepSeconds = 2.5;
constexpr double kFlatLevel = 0.1;  // dB squared a sample: a level that hardly moves
// A piece's windows may miss its line by three level samples.
constexpr double kLevelTolerance = 0.03;
// Where the jump lies: second-long windows of the level changes on either side of the level
// windows' cut, a tenth of a second apart, each voting for the piece whose lag its own lies
// within three level samples of.
constexpr double kJumpWindowSeconds = 1;
constexpr double kJumpStepSeconds = 0.1;
constexpr double kJumpMargin = 0.03;
// The pieces by windows of the waveforms: long enough that other speech over a stretch leaves
// the music and effects under it to match, a window's step apart as the level changes' are; a
// window's lag may miss its piece's line by a few milliseconds, as the waveforms place it to a
// tenth of one.
constexpr double kWaveWindowSeconds = 4;
constexpr double kWaveTolerance = 0.005;
// The waveforms' windows are looked for at this rate, each sample the mean of the samples it
// stands for: a window is searched for over twice the largest jump, minutes at a film's
// transfer, and the music and effects below 500 Hz place it to a millisecond, which the pieces'
// tolerance needs, before the full rate places each piece to the sample.
constexpr int kWaveSearchRate = 1000;
// The same for the jumps by the waveforms, whitened: a window whose peak does not stand out this
// far (as the fine search of SoundLine asks) does not vote, and one votes for a line within a few
// milliseconds of it, the lines being known to a tenth of one.
constexpr double kWaveJumpClarity = 0.25;
constexpr double kWaveJumpMargin = 0.005;
// A window of the waveforms quieter than this, in mean square a sample, is silence (-60 dBFS).
constexpr double kQuietestWave = 1e-6;
// Looked for near each line alone, a window's peak must stand out among the lags this far either
// way: farther than a room's echo, nearer than the sound's own repeats.
constexpr double kWaveJumpReach = 0.25;
// Where the other lacks a stretch longer than this, the jump is looked for over as much sound
// on either side of the stretch as around a short one. A copy's pieces lie within 2.5 s of its
// largest either way, so 5 s apart at most: their jumps are looked for as they always were.
constexpr double kShortGap = 5;

// `inner` found in a signal that was read along `outer`, as one line in the signal's own time.
LagLine composed(const LagLine& outer, const LagLine& inner) {
    LagLine line = inner;
    line.start = outer.start + (1 + outer.slope) * inner.start;
    line.slope = outer.slope + (1 + outer.slope) * inner.slope;
    return line;
}

// What one short window's sound lies on around a jump.
enum class JumpVote { Before, After, Neither };

// The cut that agrees best with the windows' votes: the windows before it on `before`, those from
// `gap` seconds after it on `after`, and those between on neither (the sound a gained stretch put
// in). A window votes for the part its middle falls in; one that straddles a boundary leans to
// either side alike, so that a gap of the known length placed between both boundaries cancels
// that lean. Where several cuts agree as well, their middle.
double bestCut(const std::vector<double>& times, const std::vector<JumpVote>& votes, double gap) {
    const double step = kJumpStepSeconds / 2;
    const double from = times.front() - kJumpWindowSeconds / 2 - gap;
    const double to = times.back() + kJumpWindowSeconds / 2;
    double best = -1e300;
    std::vector<double> tied;
    for (double cut = from; cut <= to; cut += step) {
        double score = 0;
        for (std::size_t k = 0; k < times.size(); ++k) {
            const JumpVote expected = times[k] < cut          ? JumpVote::Before
                                      : times[k] >= cut + gap ? JumpVote::After
                                                              : JumpVote::Neither;
            score += votes[k] == expected ? 1 : -1;
        }
        if (score > best) {
            best = score;
            tied.clear();
        }
        if (score == best) {
            tied.push_back(cut);
        }
    }
    return tied[tied.size() / 2];
}

// Where the source's sound stops lying on one piece's line and starts lying on the next's.
struct Jump {
    double beforeEnds = 0;
    double afterStarts = 0;
};

// `samples` at `rate` as `factor` times fewer, each the mean of the ones it stands for.
std::vector<float> averaged(const std::vector<float>& samples, int factor) {
    std::vector<float> fewer(samples.size() / static_cast<std::size_t>(factor));
    for (std::size_t i = 0; i < fewer.size(); ++i) {
        float sum = 0;
        for (int k = 0; k < factor; ++k) {
            sum += samples[i * static_cast<std::size_t>(factor) + static_cast<std::size_t>(k)];
        }
        fewer[i] = sum / static_cast<float>(factor);
    }
    return fewer;
}

// Two signals to place a jump by, sampled alike, and how their windows vote.
struct JumpSignals {
    const std::vector<float>& source;
    const std::vector<float>& other;
    int rate = kEnvelopeRate;
    double margin = kJumpMargin;  // seconds a window's lag may miss a line and vote for it
    double leastClarity = 0;      // below it a window does not vote
    double quietest = kFlatLevel;
    // Each window looked for near each line alone rather than over every lag between the two,
    // which at the waveforms' rate would cost a transform as long as the jump for each window.
    bool eachLineAlone = false;
};

// Where between `from` and `to` (the source's seconds) the sound starts lying on `after`: short
// windows of the signals, each voting for the line its lag lies on or for neither, and the cut
// that agrees best with them (bestCut). Where the later piece reads from earlier in the other
// than the one before stopped, the sound between the two lines matches neither (an advert left
// in, a scene the other lacks): the sound before ends where it starts, and the sound after
// starts where it ends. By the level changes, not the raw waveforms: their correlation swings
// from one sign to the other within a millisecond wherever a tune plays, and a short window's
// match there says little; whitened, with the unclear windows left out, the waveforms tell it too.
Jump jumpTime(const JumpSignals& signals, const LagLine& before, const LagLine& after, double from,
              double to) {
    const int rate = signals.rate;
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, from * rate));
    const std::size_t last =
        std::min(signals.source.size(), static_cast<std::size_t>(std::max(0.0, to * rate)));
    if (last <= first) {
        return {(from + to) / 2, (from + to) / 2};
    }
    // The stretch, and the other read along `before` from its start.
    const double start = static_cast<double>(first) / rate;
    LagLine shifted = before;
    shifted.start = start + before.at(start);
    const std::size_t count = last - first;
    // Both read a part at a time, as windows along a stretch of any length are.
    const auto windowsAlong = [&](const LagLine& line, const WindowSearch& search) {
        return WindowLagCandidates(count, StretchOf(signals.source, first), count,
                                   AlongLineParts(signals.other, rate, line), rate, search,
                                   kHeldSeconds);
    };
    // How far the later line lies off the earlier one here, in the other read along it.
    const double apart = (after.at(start) - before.at(start)) / (1 + before.slope);
    WindowSearch search;
    search.windowSeconds = kJumpWindowSeconds;
    search.stepSeconds = kJumpStepSeconds;
    search.lowestLag = std::min(0.0, apart) - signals.margin;
    search.highestLag = std::max(0.0, apart) + signals.margin;
    search.candidates = 1;
    search.exclusion = signals.margin;
    search.whiten = true;
    search.leastClarity = signals.leastClarity;
    search.quietest = signals.quietest;
    std::vector<JumpVote> votes;
    std::vector<double> times;
    if (signals.eachLineAlone) {
        LagLine shiftedAfter = after;
        shiftedAfter.start = start + after.at(start);
        search.lowestLag = -kWaveJumpReach;
        search.highestLag = kWaveJumpReach;
        const std::vector<WindowCandidates> onBefore = windowsAlong(shifted, search);
        const std::vector<WindowCandidates> onAfter = windowsAlong(shiftedAfter, search);
        const auto lies = [&signals](const WindowCandidates& window) {
            return !window.empty() && std::abs(window.front().lag) <= signals.margin;
        };
        for (std::size_t k = 0; k < std::min(onBefore.size(), onAfter.size()); ++k) {
            if (onBefore[k].empty() && onAfter[k].empty()) {
                continue;  // unclear near either line
            }
            const bool isBefore = lies(onBefore[k]);
            const bool isAfter = lies(onAfter[k]);
            times.push_back(start + (onBefore[k].empty() ? onAfter[k] : onBefore[k]).front().time);
            votes.push_back(isBefore && isAfter
                                ? (onBefore[k].front().weight >= onAfter[k].front().weight
                                       ? JumpVote::Before
                                       : JumpVote::After)
                            : isBefore ? JumpVote::Before
                            : isAfter  ? JumpVote::After
                                       : JumpVote::Neither);
        }
    } else {
        for (const WindowCandidates& window : windowsAlong(shifted, search)) {
            if (window.empty()) {
                continue;
            }
            const double lag = window.front().lag;
            times.push_back(start + window.front().time);
            votes.push_back(std::abs(lag - apart) <= signals.margin ? JumpVote::After
                            : std::abs(lag) <= signals.margin       ? JumpVote::Before
                                                                    : JumpVote::Neither);
        }
    }
    if (times.empty()) {
        return {(from + to) / 2, (from + to) / 2};
    }
    // Where `after` reads the other earlier than `before` (apart < 0), the source holds that much
    // sound between them that the other lacks.
    const double gained = std::max(0.0, -apart);
    const double cut = bestCut(times, votes, gained);
    return {cut, cut + gained};
}

}  // namespace

std::optional<SoundPieces> FindSoundPieces(const std::vector<float>& source,
                                           const std::vector<float>& other, int rate,
                                           const SoundPieceSearch& search) {
    if (source.empty() || other.empty() || rate <= 0) {
        return std::nullopt;
    }
    const SoundLevels levels{SoundLevelChanges(source, rate), SoundLevelChanges(other, rate)};
    const std::optional<LagLine> largest = CoarseSoundLine(levels, search.speeds);
    if (!largest) {
        return std::nullopt;
    }
    SoundPieces found;
    found.largest = *largest;
    // The level changes' (or waveforms') lags along the largest piece's line, cut into pieces.
    WindowSearch near;
    near.windowSeconds = search.byWaveforms ? kWaveWindowSeconds : kLevelWindowSeconds;
    near.stepSeconds = kLevelStepSeconds;
    near.lowestLag = -search.largestJump;
    near.highestLag = search.largestJump;
    near.candidates = search.candidates;
    near.whiten = true;
    // The waveforms at the search's rate, where the sounds' rate is a multiple of it.
    const int factor = rate % kWaveSearchRate == 0 ? rate / kWaveSearchRate : 1;
    const int searchRate = rate / factor;
    const std::vector<float> fewerSource =
        search.byWaveforms ? averaged(source, factor) : std::vector<float>();
    const std::vector<float> fewerOther =
        search.byWaveforms ? averaged(other, factor) : std::vector<float>();
    if (search.byWaveforms) {
        found.windows = WindowLagCandidates(
            {fewerSource}, {AlongLine(fewerOther, searchRate, *largest, fewerSource.size())},
            searchRate, near);
    } else {
        near.quietest = kFlatLevel;
        found.windows = WindowLagCandidates(
            {levels.source},
            {AlongLine(levels.other, kEnvelopeRate, *largest, levels.source.size())}, kEnvelopeRate,
            near);
    }
    found.rule.tolerance = search.byWaveforms ? kWaveTolerance : kLevelTolerance;
    found.rule.windowSeconds = near.windowSeconds;
    found.lagPieces = FitLagPieces(found.windows, found.rule);
    if (found.lagPieces.empty()) {
        return std::nullopt;
    }
    const double soundSeconds = static_cast<double>(source.size()) / rate;
    std::vector<SoundPiece>& pieces = found.pieces;
    for (const LagPiece& piece : found.lagPieces) {
        const LagLine rough = composed(*largest, piece.line);
        SoundPiece sound{piece.from, piece.to, rough,
                         ExactSoundLine(source, other, rate, rough, piece.from, piece.to)};
        if (sound.exact) {
            sound.sound = *sound.exact;
        }
        sound.sound.agreeing = piece.line.agreeing;
        pieces.push_back(sound);
    }
    pieces.front().from = 0;
    pieces.back().to = soundSeconds;
    // Each jump where the short windows put it, within the level windows on either side.
    const JumpSignals byLevels{levels.source, levels.other};
    const JumpSignals waves{source,           other,         rate, kWaveJumpMargin,
                            kWaveJumpClarity, kQuietestWave, true};
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const double cut = pieces[i].from;
        // A window straddling the jump matches both pieces in part: the cut may lie a window off;
        // and where the other lacks a long stretch, the cut lies in the middle of it.
        const double gap = std::abs(pieces[i].sound.at(cut) - pieces[i - 1].sound.at(cut));
        const double reach = 2 * kLevelWindowSeconds + std::max(0.0, gap - kShortGap) / 2;
        const Jump jump = jumpTime(search.byWaveforms ? waves : byLevels, pieces[i - 1].sound,
                                   pieces[i].sound, std::max(pieces[i - 1].from, cut - reach),
                                   std::min(pieces[i].to, cut + reach));
        pieces[i - 1].to = jump.beforeEnds;
        pieces[i].from = jump.afterStarts;
    }
    // By the waveforms, each piece's line measured again over what it holds once its jumps are
    // placed: the fitted ends lie halfway into a stretch the other lacks, whose windows may lean
    // the line by a millisecond.
    if (search.byWaveforms && pieces.size() > 1) {
        for (SoundPiece& piece : pieces) {
            if (const std::optional<LagLine> exact =
                    ExactSoundLine(source, other, rate, piece.sound, piece.from, piece.to)) {
                const int agreeing = piece.sound.agreeing;
                piece.exact = exact;
                piece.sound = *exact;
                piece.sound.agreeing = agreeing;
            }
        }
    }
    return found;
}

}  // namespace orvanta
