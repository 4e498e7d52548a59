#include "measure/lag_pieces.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "measure/lag_levels.h"
#include "measure/piece_joins.h"

namespace orvanta {

namespace {

// What a jump costs, in windows, in the first cut of the windows into levels, unless the rule asks
// less. A steep drift comes out of it as a staircase with a step every few windows, fewer still
// where some are outliers, and each step must be worth its jump; a lone window on another level
// still saves less than the two jumps around it. Which jumps are real is told as the steps are
// joined, by the rule's cost.
constexpr double kFirstCutJumpWindows = 2;

// Where the middles of the windows lie, in seconds: evenly spaced, as read from the first and the
// last that hold a candidate (an empty window tells no time of its own).
struct WindowClock {
    double first = 0;
    double step = 0;
    double at(std::size_t window) const { return first + step * static_cast<double>(window); }
};

WindowClock clockOf(const std::vector<WindowCandidates>& windows) {
    const auto told = [](const WindowCandidates& window) { return !window.empty(); };
    const auto firstTold = std::find_if(windows.begin(), windows.end(), told);
    if (firstTold == windows.end()) {
        return {};
    }
    const auto lastTold = std::find_if(windows.rbegin(), windows.rend(), told);
    const auto firstIndex = static_cast<double>(firstTold - windows.begin());
    const auto lastIndex = static_cast<double>(windows.rend() - lastTold - 1);
    const double step =
        lastIndex > firstIndex
            ? (lastTold->front().time - firstTold->front().time) / (lastIndex - firstIndex)
            : 0;
    return {firstTold->front().time - step * firstIndex, step};
}

// The runs at one level that LagLevels cuts the windows into, each with the line fitted to its
// windows' candidates near the level: pieces to be joined.
std::vector<WindowPiece> levelPieces(const std::vector<WindowCandidates>& windows,
                                     const PieceRule& rule) {
    const std::span<const WindowCandidates> all(windows);
    std::vector<WindowPiece> pieces;
    for (const LevelRun& run :
         LagLevels(windows, rule.tolerance, std::min(rule.jumpWindows, kFirstCutJumpWindows))) {
        LagLine level;
        level.start = run.level;
        pieces.push_back(
            {run.first, run.end,
             RefitLine(all.subspan(run.first, run.end - run.first), level, rule.lineRule())});
    }
    return pieces;
}

}  // namespace

std::vector<LagPiece> FitLagPieces(const std::vector<WindowCandidates>& windows,
                                   const PieceRule& rule) {
    std::vector<WindowPiece> pieces = JoinPieces(levelPieces(windows, rule), windows, rule);
    // A piece with too few windows agreeing is left only where it has no neighbour to go to.
    if (pieces.empty() || pieces.front().line.agreeing < rule.fewestWindows) {
        return {};
    }
    const WindowClock clock = clockOf(windows);
    const std::span<const WindowCandidates> all(windows);
    std::vector<LagPiece> result(pieces.size());
    result.front().from = std::max(0.0, clock.at(0) - rule.windowSeconds / 2);
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        // Each piece keeps one window at least.
        WindowPiece& earlier = pieces[p - 1];
        WindowPiece& later = pieces[p];
        const Takeover takeover = BestTakeover(all, earlier.first + 1, later.end - 1, earlier.line,
                                               later.line, rule.tolerance);
        earlier.end = later.first = (takeover.lowest + takeover.highest) / 2;
        result[p].from = (clock.at(takeover.lowest - 1) + clock.at(takeover.highest)) / 2;
        result[p - 1].to = result[p].from;
    }
    result.back().to = clock.at(windows.size() - 1) + rule.windowSeconds / 2;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        result[p].line = RefitLine(all.subspan(pieces[p].first, pieces[p].end - pieces[p].first),
                                   pieces[p].line, rule.lineRule());
    }
    return result;
}

std::vector<UndecidedStretch> UndecidedStretches(const std::vector<WindowCandidates>& windows,
                                                 const std::vector<LagPiece>& pieces,
                                                 const PieceRule& rule) {
    if (pieces.empty() || windows.empty()) {
        return {};
    }
    const WindowClock clock = clockOf(windows);
    std::vector<std::size_t> pieceOf(windows.size());
    std::vector<bool> agreed(windows.size());
    std::size_t piece = 0;
    for (std::size_t w = 0; w < windows.size(); ++w) {
        while (piece + 1 < pieces.size() && clock.at(w) >= pieces[piece + 1].from) {
            ++piece;
        }
        pieceOf[w] = piece;
        agreed[w] = Agrees(windows[w], pieces[piece].line, rule.tolerance);
    }
    std::vector<UndecidedStretch> stretches;
    for (std::size_t first = 0; first < windows.size();) {
        if (agreed[first]) {
            ++first;
            continue;
        }
        std::size_t end = first, empty = 0;
        for (; end < windows.size() && !agreed[end]; ++end) {
            empty += windows[end].empty() ? 1 : 0;
        }
        const bool holdsJump =
            first > 0 && end < windows.size() && pieceOf[first - 1] != pieceOf[end];
        if (holdsJump || end - first >= static_cast<std::size_t>(rule.fewestWindows)) {
            stretches.push_back({first > 0 ? clock.at(first - 1) : pieces.front().from,
                                 end < windows.size() ? clock.at(end) : pieces.back().to,
                                 2 * empty >= end - first ? UndecidedReason::NothingToMatch
                                                          : UndecidedReason::NoAgreement});
        }
        first = end;
    }
    return stretches;
}

}  // namespace orvanta
