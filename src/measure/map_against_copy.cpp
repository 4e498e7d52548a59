#include "measure/map_against_copy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "measure/lag_pieces.h"
#include "measure/picture_lag.h"
#include "measure/sound_pieces.h"
#include "measure/window_lags.h"

namespace orvanta {

namespace {

// The farthest a piece may stand from the sound's largest piece, either way, in seconds: a few
// hundred milliseconds lost at a dropout, up to two seconds where a break was cut badly.
constexpr double kLargestJump = 2.5;
// Of the picture's windows in a piece, at least this share must agree for it to tell the piece.
constexpr double kLeastPictureShare = 0.5;

// A piece of the sound, and how late its sound comes, from the picture, when it tells.
struct PicturedPiece : SoundPiece {
    std::optional<LagLine> late;
};

bool pictureTells(const PictureLag& lag) {
    return lag.line && lag.line->agreeing >= 2 && lag.line->agreeingShare() >= kLeastPictureShare &&
           std::abs(lag.line->slope) <= kLargestSoundDrift;
}

// Where the picture of one piece does not tell, the copy's picture is taken to run on from the
// nearest piece whose picture does: the copy's picture time for the source's picture time t is
// t + late(t) + sound(t + late(t)) there, and the lateness here the one that meets it.
LagLine lateFromNeighbour(const PicturedPiece& here, const PicturedPiece& told) {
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
        source.pictureCells.cells() == 0 ||
        copy.pictureCells.cells() != source.pictureCells.cells()) {
        return result;
    }
    const int rate = source.sampleRate;
    SoundPieceSearch search;
    search.largestJump = kLargestJump;
    const std::optional<SoundPieces> found =
        FindSoundPieces(source.sound, copy.sound, rate, search);
    if (!found) {
        return result;
    }
    const LagLine* largest = &found->largest;
    const std::vector<WindowCandidates>& windows = found->windows;
    const std::vector<LagPiece>& lagPieces = found->lagPieces;
    const PieceRule& rule = found->rule;
    const double soundSeconds = static_cast<double>(source.sound.size()) / rate;
    std::vector<PicturedPiece> pieces;
    for (const SoundPiece& piece : found->pieces) {
        pieces.push_back({piece, std::nullopt});
    }
    // The picture's time of a jump is that of the sound after it.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        pieces[i - 1].to = pieces[i].from;
    }
    for (PicturedPiece& piece : pieces) {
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
                         [&](const PicturedPiece& piece) { return best->time < piece.to; });
        const PicturedPiece& piece = holder == pieces.end() ? pieces.back() : *holder;
        // The window's lag against the piece's: by as much more does the sound come late.
        const double late = piece.late->at(best->time) + piece.sound.at(best->time) -
                            (best->lag + largest->at(best->time + best->lag));
        result.dots.push_back({best->time - late, late});
    }
    // In the picture's time: the picture whose sound the jump starts with.
    const double frame = source.frameSeconds;
    for (const PicturedPiece& piece : pieces) {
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
