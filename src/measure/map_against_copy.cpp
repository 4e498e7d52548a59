#include "measure/map_against_copy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "measure/envelopes.h"
#include "measure/lag_pieces.h"
#include "measure/picture_lag.h"
#include "measure/sound_line.h"
#include "measure/window_lags.h"

namespace orvanta {

namespace {

// The farthest a piece may stand from the sound's largest piece, either way, in seconds: a few
// hundred milliseconds lost at a dropout, up to two seconds where a break was cut badly.
constexpr double kLargestJump = 2.5;
// Windows of the sounds' level changes along the largest piece's line: long enough to be
// unique, half overlapping, so that a jump is placed to a window's step before shorter windows
// place it closer.
constexpr double kLevelWindowSeconds = 5;
constexpr double kLevelStepSeconds = 2.5;
constexpr int kLevelCandidates = 3;
constexpr double kFlatLevel = 0.1;  // dB squared a sample: a level that hardly moves
// A piece's windows may miss its line by three level samples.
constexpr double kLevelTolerance = 0.03;
// Where the jump lies: second-long windows of the level changes on either side of the level
// windows' cut, a tenth of a second apart, each voting for the piece whose lag its own lies
// within three level samples of.
constexpr double kJumpWindowSeconds = 1;
constexpr double kJumpStepSeconds = 0.1;
constexpr double kJumpMargin = 0.03;
// Of the picture's windows in a piece, at least this share must agree for it to tell the piece.
constexpr double kLeastPictureShare = 0.5;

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

// Where between `from` and `to` (the source's seconds) the sound starts lying on `after`: short
// windows of the sounds' level changes, each voting for the line its lag lies on or for neither,
// and the cut that agrees best with them (bestCut). Where the later piece reads from later in the
// copy, the sound between the two lines matches neither (an advert left in) and the cut is where
// `after` starts, as the picture's time of the jump is that of the sound after it. Not the
// waveforms: their correlation swings from one sign to the other within a millisecond wherever a
// tune plays, and a short window's match there says little.
double jumpTime(const SoundLevels& levels, const LagLine& before, const LagLine& after, double from,
                double to) {
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, from * kEnvelopeRate));
    const std::size_t last =
        std::min(levels.source.size(), static_cast<std::size_t>(std::max(0.0, to * kEnvelopeRate)));
    if (last <= first) {
        return (from + to) / 2;
    }
    // The stretch, and the copy read along `before` from its start.
    const double start = static_cast<double>(first) / kEnvelopeRate;
    LagLine shifted = before;
    shifted.start = start + before.at(start);
    const Channels stretch{
        std::vector<float>(levels.source.begin() + static_cast<std::ptrdiff_t>(first),
                           levels.source.begin() + static_cast<std::ptrdiff_t>(last))};
    const Channels along{AlongLine(levels.other, kEnvelopeRate, shifted, last - first)};
    // How far the later line lies off the earlier one here, in the copy read along it.
    const double apart = (after.at(start) - before.at(start)) / (1 + before.slope);
    WindowSearch search;
    search.windowSeconds = kJumpWindowSeconds;
    search.stepSeconds = kJumpStepSeconds;
    search.lowestLag = std::min(0.0, apart) - kJumpMargin;
    search.highestLag = std::max(0.0, apart) + kJumpMargin;
    search.candidates = 1;
    search.exclusion = kJumpMargin;
    search.whiten = true;
    search.quietest = kFlatLevel;
    std::vector<JumpVote> votes;
    std::vector<double> times;
    for (const WindowCandidates& window :
         WindowLagCandidates(stretch, along, kEnvelopeRate, search)) {
        if (window.empty()) {
            continue;
        }
        const double lag = window.front().lag;
        times.push_back(start + window.front().time);
        votes.push_back(std::abs(lag - apart) <= kJumpMargin ? JumpVote::After
                        : std::abs(lag) <= kJumpMargin       ? JumpVote::Before
                                                             : JumpVote::Neither);
    }
    if (times.empty()) {
        return (from + to) / 2;
    }
    // Where `after` reads the copy earlier than `before` (apart < 0), the source holds that much
    // sound between them that the copy lacks.
    const double gained = std::max(0.0, -apart);
    return bestCut(times, votes, gained) + gained;
}

struct SoundPiece {
    double from = 0;  // the source's sound seconds
    double to = 0;
    LagLine sound;                // the copy's sound against the source's
    std::optional<LagLine> late;  // how late the sound comes, from the picture, when it tells
};

bool pictureTells(const PictureLag& lag) {
    return lag.line && lag.line->agreeing >= 2 && lag.line->agreeingShare() >= kLeastPictureShare &&
           std::abs(lag.line->slope) <= kLargestSoundDrift;
}

// Where the picture of one piece does not tell, the copy's picture is taken to run on from the
// nearest piece whose picture does: the copy's picture time for the source's picture time t is
// t + late(t) + sound(t + late(t)) there, and the lateness here the one that meets it.
LagLine lateFromNeighbour(const SoundPiece& here, const SoundPiece& told) {
    const LagLine& d = *told.late;
    const LagLine& s = told.sound;
    // The copy's picture: t + p(t), p a line.
    const double p0 = d.start + s.start + s.slope * d.start;
    const double p1 = d.slope + s.slope + s.slope * d.slope;
    // p(t) = late + sound_here(t + late), solved for late.
    LagLine late;
    late.start = (p0 - here.sound.start) / (1 + here.sound.slope);
    late.slope = (p1 - here.sound.slope) / (1 + here.sound.slope);
    return late;
}

}  // namespace

MapSuggestion SuggestMapAgainstCopy(const MeasuredTracks& source, const MeasuredTracks& copy) {
    MapSuggestion result;
    result.suggestion = RefusedSuggestion(kCopyDoesNotMatchText, true);
    if (source.sound.empty() || copy.sound.empty() || source.sampleRate != copy.sampleRate ||
        source.pictureCells.empty() || copy.pictureCells.size() != source.pictureCells.size()) {
        return result;
    }
    const int rate = source.sampleRate;
    const SoundLevels levels{SoundLevelChanges(source.sound, rate),
                             SoundLevelChanges(copy.sound, rate)};
    const std::optional<LagLine> largest = CoarseSoundLine(levels, CopySpeedsSearch());
    if (!largest) {
        return result;
    }
    // The level changes' lags along the largest piece's line, cut into pieces.
    WindowSearch near;
    near.windowSeconds = kLevelWindowSeconds;
    near.stepSeconds = kLevelStepSeconds;
    near.lowestLag = -kLargestJump;
    near.highestLag = kLargestJump;
    near.candidates = kLevelCandidates;
    near.whiten = true;
    near.quietest = kFlatLevel;
    const std::vector<WindowCandidates> windows = WindowLagCandidates(
        {levels.source}, {AlongLine(levels.other, kEnvelopeRate, *largest, levels.source.size())},
        kEnvelopeRate, near);
    PieceRule rule;
    rule.tolerance = kLevelTolerance;
    rule.windowSeconds = kLevelWindowSeconds;
    const std::vector<LagPiece> lagPieces = FitLagPieces(windows, rule);
    if (lagPieces.empty()) {
        return result;
    }
    const double soundSeconds = static_cast<double>(source.sound.size()) / rate;
    std::vector<SoundPiece> pieces;
    for (const LagPiece& piece : lagPieces) {
        const LagLine rough = composed(*largest, piece.line);
        SoundPiece sound{piece.from, piece.to,
                         ExactSoundLine(source.sound, copy.sound, rate, rough, piece.from, piece.to)
                             .value_or(rough),
                         std::nullopt};
        sound.sound.agreeing = piece.line.agreeing;
        pieces.push_back(sound);
    }
    pieces.front().from = 0;
    pieces.back().to = soundSeconds;
    // Each jump where the short windows put it, within the level windows on either side.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const double cut = pieces[i].from;
        // A window straddling the jump matches both pieces in part: the cut may lie a window off.
        const double reach = 2 * kLevelWindowSeconds;
        const double at = jumpTime(levels, pieces[i - 1].sound, pieces[i].sound,
                                   std::max(pieces[i - 1].from, cut - reach),
                                   std::min(pieces[i].to, cut + reach));
        pieces[i - 1].to = at;
        pieces[i].from = at;
    }
    for (SoundPiece& piece : pieces) {
        const PictureLag lag = PictureLagAlong(source, copy, piece.sound, piece.from, piece.to);
        if (pictureTells(lag)) {
            piece.late = lag.line;
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].late) {
            continue;
        }
        // The nearest piece whose picture tells, the earlier one first.
        for (std::size_t d = 1; d < pieces.size() && !pieces[i].late; ++d) {
            for (const std::size_t j : {i - d, i + d}) {
                if (j < pieces.size() && pieces[j].late && !pieces[i].late) {
                    pieces[i].late = lateFromNeighbour(pieces[i], pieces[j]);
                }
            }
        }
        if (!pieces[i].late) {
            return result;  // no piece's picture matches
        }
    }
    for (const WindowCandidates& window : windows) {
        const auto best = std::max_element(
            window.begin(), window.end(),
            [](const LagCandidate& a, const LagCandidate& b) { return a.weight < b.weight; });
        if (best == window.end()) {
            continue;
        }
        const auto holder =
            std::find_if(pieces.begin(), pieces.end(),
                         [&](const SoundPiece& piece) { return best->time < piece.to; });
        const SoundPiece& piece = holder == pieces.end() ? pieces.back() : *holder;
        // The window's lag against the piece's: by as much more does the sound come late.
        const double late = piece.late->at(best->time) + piece.sound.at(best->time) -
                            (best->lag + largest->at(best->time + best->lag));
        result.dots.push_back({best->time - late, late});
    }
    // In the picture's time: the picture whose sound the jump starts with.
    const double frame = source.frameSeconds;
    for (const SoundPiece& piece : pieces) {
        const LagLine& late = *piece.late;
        const double from = result.pieces.empty() ? 0 : piece.from - late.at(piece.from);
        MeasuredPiece measured{from, 0, late.at(from), late.slope * 100, piece.sound.agreeing};
        if (!result.pieces.empty()) {
            MeasuredPiece& before = result.pieces.back();
            const double carried =
                before.soundLate + before.driftPercent / 100 * (from - before.from);
            // Alike within half a frame where they meet: the copy was cut, not the sound.
            if (std::abs(carried - measured.soundLate) < frame / 2) {
                before.windowsAgreeing += measured.windowsAgreeing;
                continue;
            }
            before.to = from;
        }
        result.pieces.push_back(measured);
    }
    result.pieces.back().to = soundSeconds;
    // A drift that moves its piece by less than half a frame from end to end is the measurement's
    // own wobble: the piece keeps the lateness of its middle instead.
    for (MeasuredPiece& piece : result.pieces) {
        const double moved = piece.driftPercent / 100 * (piece.to - piece.from);
        if (std::abs(moved) < frame / 2) {
            piece.soundLate += moved / 2;
            piece.driftPercent = 0;
        }
    }
    for (const UndecidedStretch& stretch : UndecidedStretches(windows, lagPieces, rule)) {
        result.undecided.push_back({stretch.from, stretch.to,
                                    stretch.why == UndecidedReason::NothingToMatch
                                        ? kSoundNothingToMatchText
                                        : kCopyLacksStretchText});
    }
    int agreeing = 0;
    for (const LagPiece& piece : lagPieces) {
        agreeing += piece.line.agreeing;
    }
    int informative = 0;
    for (const WindowCandidates& window : windows) {
        informative += window.empty() ? 0 : 1;
    }
    const MeasuredPiece& first = result.pieces.front();
    result.suggestion = FoundSuggestion(
        first.soundLate, informative > 0 ? static_cast<double>(agreeing) / informative : 0,
        agreeing, first.driftPercent, true, {frame, soundSeconds});
    return result;
}

SyncMap MapOfPieces(const std::vector<MeasuredPiece>& pieces) {
    SyncMap map;
    for (const MeasuredPiece& piece : pieces) {
        map.pieces.push_back({piece.from, piece.soundLate, piece.driftPercent});
    }
    return map;
}

}  // namespace orvanta
