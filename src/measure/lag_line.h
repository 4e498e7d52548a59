#pragma once

#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace orvanta {

// One lag a window of the source found in another signal: the window's middle in the source
// (seconds), how many seconds the other signal runs behind the source there, and how well the two
// matched at that lag (a correlation coefficient, 0..1).
struct LagCandidate {
    double time = 0;
    double lag = 0;
    double weight = 0;
};

// The candidates of one window, best first; empty when the window had nothing to match (silence,
// a still picture).
using WindowCandidates = std::vector<LagCandidate>;

// A lag that changes along the source in a straight line, and how the windows agreed on it.
struct LagLine {
    double start = 0;     // the lag at the source's time 0
    double slope = 0;     // seconds of lag gained per second of the source
    int agreeing = 0;     // windows with a candidate on the line
    int informative = 0;  // windows with any candidate, inside the other signal on the line
    double spread = 0;    // root mean square of the agreeing candidates' misses, seconds
    double weight = 0;    // mean weight of the agreeing candidates
    // Seconds from the first agreeing window's middle to the last one's: windows closer than
    // their length overlap, and can agree on one moment that both hold.
    double agreeingSpan = 0;
    // Another line, apart from this one, that nearly as many windows support: the signals repeat
    // themselves within the lags searched, and the nearest to the preferred lag was taken.
    bool rivalled = false;
    double at(double time) const { return start + slope * time; }
    double agreeingShare() const {
        return informative > 0 ? static_cast<double>(agreeing) / informative : 0;
    }
};

struct ConsensusRule {
    double tolerance = 0.02;  // seconds a candidate may miss the line and still agree
    double largestSlope = 0;  // lines steeper than this are not considered
    // Among lines that nearly all windows support equally (a video that repeats itself), the one
    // whose lag in the middle of the windows lies nearest to this.
    double preferredLag = 0;
    // Where the other signal holds something, in its own seconds: a window that the line puts
    // outside could not have matched, and neither agrees nor counts against the line.
    double otherFrom = -std::numeric_limits<double>::infinity();
    double otherTo = std::numeric_limits<double>::infinity();
};

// The straight line on which the most windows have a candidate, each window voting once with its
// best candidate on the line: every pair of candidates from two windows (and every candidate
// alone, level) proposes a line, and the best is fitted again by least squares to its voters.
// Windows whose candidates all miss drop out of the fit without spoiling it. Nothing when no
// window has a candidate.
std::optional<LagLine> ConsensusLine(const std::vector<WindowCandidates>& windows,
                                     const ConsensusRule& rule);

// `line` fitted again by least squares to each window's best candidate within the tolerance of
// it, and how the windows agree with the result: every field but `rivalled`, which only a search
// among lines tells. In time linear in the windows, where ConsensusLine takes their square: for a
// line found otherwise, or to tell how many windows one line keeps. `line` itself, agreed with by
// none, when no window has a candidate near it.
LagLine RefitLine(std::span<const WindowCandidates> windows, const LagLine& line,
                  const ConsensusRule& rule);

}  // namespace orvanta
