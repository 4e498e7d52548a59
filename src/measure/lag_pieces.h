#pragma once

#include <vector>

#include "measure/lag_line.h"

namespace orvanta {

// A stretch of the source over which the lag follows one line: between two cuts of a recording
// whose ad breaks were cut, or two dropouts, or while a capture's clock ran at one rate.
struct LagPiece {
    // Source seconds where the piece starts: for the first, where the first window starts (not
    // before 0); for the others, halfway between the middles of the last window that agreed with
    // the piece before and not with this one and the first that agreed with this one and not with
    // the one before (around a bend, windows agree with both).
    double from = 0;
    double to = 0;  // the next piece's `from`, or where the last window ends
    // The lag within the piece, counted over the windows whose middles lie in it; `start` is the
    // lag at the source's time 0, as LagLine has it. `rivalled` is never set: ask ConsensusLine
    // about all the windows whether the signals repeat themselves.
    LagLine line;
};

struct PieceRule {
    double tolerance = 0.02;  // seconds a candidate may miss its piece's line and still agree
    // The steepest drift of a piece, in seconds per second: a clock's, a few tenths of a percent.
    double largestSlope = 0.005;
    // What a jump costs, counted in windows: two neighbours stay apart only where one line through
    // both would lose at least this many of the windows that agree with them, so that a jump must
    // be borne out by that many windows that miss the earlier piece and lie on the later one. A
    // piece between two others that one line fits must so outweigh two jumps.
    double jumpWindows = 3;
    // The fewest windows that must agree with a piece for it to stand; fewer go to a neighbour.
    // Among 8 candidates a window, four or five windows in a row can line up by chance; 6 are
    // 15 s of windows 2.5 s apart, and a recording out of step in pieces keeps each for minutes.
    int fewestWindows = 6;
    // The windows' length in seconds: where the first piece starts and the last one ends. With 0,
    // both lie at the middles of the first and last windows.
    double windowSeconds = 0;
    // How each piece's line is fitted and told from its windows.
    ConsensusRule lineRule() const { return {tolerance, largestSlope, 0}; }
};

// The lag of `windows` (in time order, evenly spaced, some maybe empty) as pieces, each a line,
// in order and end to end: the windows are cut into runs at one level (LagLevels, a drift as a
// staircase), and neighbours joined while that is worth more than the windows it loses. A drift
// comes out as one piece while each step of the staircase holds about three windows: up to about
// 2 * tolerance / (3 * the windows' step) seconds per second, 0.005 at 0.02 s and 2.5 s. Where
// windows are empty, the pieces on either side are kept across them, and a jump between the two
// is put halfway through. Nothing when no piece has `fewestWindows` windows agreeing with it.
std::vector<LagPiece> FitLagPieces(const std::vector<WindowCandidates>& windows,
                                   const PieceRule& rule);

// Why a stretch of the source tells no lag.
enum class UndecidedReason {
    NothingToMatch,  // most windows there were empty: silence, or a still picture
    NoAgreement,     // most found lags, on no piece: a stretch the other signal lacks, or that
                     // matches it only by chance
};

// A stretch over which no window told the lag: the pieces were kept across it, and a jump found
// between the pieces on its two sides may lie anywhere in it.
struct UndecidedStretch {
    double from = 0;  // the middle of the last window before it that agreed with its piece
    double to = 0;    // the middle of the first one after it
    UndecidedReason why = UndecidedReason::NothingToMatch;
};

// The stretches of `pieces` (as FitLagPieces gave them for `windows` and `rule`) where no window
// agreed with its piece: every one that holds a jump, and those long enough to hold a piece of
// their own (`fewestWindows`). At the ends, from the first piece's start or to the last piece's
// end.
std::vector<UndecidedStretch> UndecidedStretches(const std::vector<WindowCandidates>& windows,
                                                 const std::vector<LagPiece>& pieces,
                                                 const PieceRule& rule);

}  // namespace orvanta
