#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "measure/lag_line.h"
#include "measure/lag_pieces.h"

namespace orvanta {

// Windows first..end-1 of a source and the line they follow.
struct WindowPiece {
    std::size_t first = 0;
    std::size_t end = 0;
    LagLine line;
};

// Whether any candidate of `window` lies within `tolerance` of `line`.
bool Agrees(const WindowCandidates& window, const LagLine& line, double tolerance);

// Where a later line takes over from an earlier one among windows [from, to): the first window of
// the later one, from..to, that leaves the most of those windows agreeing with their line; the
// lowest and the highest such. The windows between them agree with both lines or with neither.
struct Takeover {
    std::size_t lowest = 0;
    std::size_t highest = 0;
};

Takeover BestTakeover(std::span<const WindowCandidates> windows, std::size_t from, std::size_t to,
                      const LagLine& earlier, const LagLine& later, double tolerance);

// `pieces` (in order, end to end) rearranged, the most worthwhile first, while that saves jumps
// worth more than the windows agreeing with a line it loses (`rule.jumpWindows` windows a jump):
// two neighbours joined where one line fits both (the steps of a drift), three where one line fits
// the first and the last (amid a drift, a few windows that matched elsewhere by chance), or the
// middle one of three shared out between the others (a piece across a bend, where two lines
// meet). First of all, a piece that fewer than `rule.fewestWindows` windows agree with goes to its
// neighbours, whatever that loses.
std::vector<WindowPiece> JoinPieces(std::vector<WindowPiece> pieces,
                                    const std::vector<WindowCandidates>& windows,
                                    const PieceRule& rule);

}  // namespace orvanta
