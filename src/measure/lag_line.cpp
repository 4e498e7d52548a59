#include "measure/lag_line.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <utility>

namespace orvanta {

namespace {

// A line this close to the best one is as good as it: in support when choosing among repeats, in
// the share of windows agreeing when telling a rival apart.
constexpr double kRivalShare = 0.9;
// A line apart from the best one with this share of its support leaves the choice open: a picture
// that repeats every few seconds matches each repeat nearly as well, and which one wins depends
// on how much of the other signal each happens to overlap.
constexpr double kRivalSupport = 0.8;

struct Line {
    double start = 0;
    double slope = 0;
    double at(double time) const { return start + slope * time; }
};

// Each window's best candidate within the tolerance of `line`, or none.
std::vector<const LagCandidate*> voters(std::span<const WindowCandidates> windows, const Line& line,
                                        double tolerance) {
    std::vector<const LagCandidate*> chosen;
    for (const WindowCandidates& window : windows) {
        const LagCandidate* best = nullptr;
        for (const LagCandidate& candidate : window) {
            if (std::abs(candidate.lag - line.at(candidate.time)) <= tolerance &&
                (!best || candidate.weight > best->weight)) {
                best = &candidate;
            }
        }
        if (best) {
            chosen.push_back(best);
        }
    }
    return chosen;
}

// The windows with any candidate that `line` puts inside the other signal: those that could have
// agreed with it.
int informativeWindows(std::span<const WindowCandidates> windows, const Line& line,
                       const ConsensusRule& rule) {
    int count = 0;
    for (const WindowCandidates& window : windows) {
        if (!window.empty()) {
            const double there = window.front().time + line.at(window.front().time);
            count += there >= rule.otherFrom && there <= rule.otherTo ? 1 : 0;
        }
    }
    return count;
}

double support(const std::vector<const LagCandidate*>& chosen) {
    double sum = 0;
    for (const LagCandidate* candidate : chosen) {
        sum += candidate->weight;
    }
    return sum;
}

// Least squares through the voters, level when they span too little time to tell a slope.
Line fitted(const std::vector<const LagCandidate*>& chosen, double largestSlope) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const LagCandidate* candidate : chosen) {
        const double w = std::max(candidate->weight, 1e-6);
        n += w;
        sx += w * candidate->time;
        sy += w * candidate->lag;
        sxx += w * candidate->time * candidate->time;
        sxy += w * candidate->time * candidate->lag;
    }
    if (n <= 0) {
        return {};
    }
    const double spread = n * sxx - sx * sx;
    if (chosen.size() < 2 || spread <= 1e-9 * n * n) {
        return {sy / n, 0};
    }
    const double slope = std::clamp((n * sxy - sx * sy) / spread, -largestSlope, largestSlope);
    return {(sy - slope * sx) / n, slope};
}

// `line` and how the windows agree with it: every field but `rivalled`.
LagLine described(std::span<const WindowCandidates> windows, const Line& line,
                  const ConsensusRule& rule) {
    const std::vector<const LagCandidate*> chosen = voters(windows, line, rule.tolerance);
    LagLine result;
    result.start = line.start;
    result.slope = line.slope;
    result.agreeing = static_cast<int>(chosen.size());
    result.informative = std::max(informativeWindows(windows, line, rule), result.agreeing);
    double squares = 0;
    for (const LagCandidate* candidate : chosen) {
        const double miss = candidate->lag - line.at(candidate->time);
        squares += miss * miss;
    }
    result.spread = chosen.empty() ? 0 : std::sqrt(squares / static_cast<double>(chosen.size()));
    result.weight = chosen.empty() ? 0 : support(chosen) / static_cast<double>(chosen.size());
    if (!chosen.empty()) {
        const auto [earliest, latest] = std::minmax_element(
            chosen.begin(), chosen.end(),
            [](const LagCandidate* a, const LagCandidate* b) { return a->time < b->time; });
        result.agreeingSpan = (*latest)->time - (*earliest)->time;
    }
    return result;
}

}  // namespace

std::optional<LagLine> ConsensusLine(const std::vector<WindowCandidates>& windows,
                                     const ConsensusRule& rule) {
    std::vector<const LagCandidate*> all;
    std::vector<std::size_t> windowOf;
    double firstTime = 0, lastTime = 0;
    for (std::size_t w = 0; w < windows.size(); ++w) {
        for (const LagCandidate& candidate : windows[w]) {
            if (all.empty()) {
                firstTime = lastTime = candidate.time;
            }
            firstTime = std::min(firstTime, candidate.time);
            lastTime = std::max(lastTime, candidate.time);
            all.push_back(&candidate);
            windowOf.push_back(w);
        }
    }
    if (all.empty()) {
        return std::nullopt;
    }
    // Every candidate alone proposes a level line, and with each candidate of the windows 1, 2,
    // 4, 8, ... further on a sloped one: enough pairs to find any line that many windows share,
    // without trying every pair of a long video. Lines that come out alike are tried once.
    const double span = std::max(lastTime - firstTime, 1e-3);
    std::set<std::pair<long, long>> tried;
    std::vector<Line> proposals;
    const auto propose = [&](const Line& line) {
        const std::pair<long, long> key{std::lround(line.start / rule.tolerance * 4),
                                        std::lround(line.slope * span / rule.tolerance * 4)};
        if (tried.insert(key).second) {
            proposals.push_back(line);
        }
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        propose({all[i]->lag, 0});
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const std::size_t apart = windowOf[j] - windowOf[i];
            const double run = all[j]->time - all[i]->time;
            if (apart == 0 || (apart & (apart - 1)) != 0 || std::abs(run) < 1e-9) {
                continue;
            }
            const double slope = (all[j]->lag - all[i]->lag) / run;
            if (std::abs(slope) <= rule.largestSlope) {
                propose({all[i]->lag - slope * all[i]->time, slope});
            }
        }
    }
    // Score every proposal, refitted once to its voters.
    struct Scored {
        Line line;
        double support;
    };
    std::vector<Scored> scored;
    double bestSupport = 0;
    for (const Line& proposal : proposals) {
        const Line line = fitted(voters(windows, proposal, rule.tolerance), rule.largestSlope);
        const double lineSupport = support(voters(windows, line, rule.tolerance));
        scored.push_back({line, lineSupport});
        bestSupport = std::max(bestSupport, lineSupport);
    }
    const double middle = (firstTime + lastTime) / 2;
    const Scored* best = nullptr;
    for (const Scored& candidate : scored) {
        if (candidate.support < kRivalShare * bestSupport) {
            continue;
        }
        const auto distance = [&](const Scored& s) {
            return std::abs(s.line.at(middle) - rule.preferredLag);
        };
        if (!best || distance(candidate) < distance(*best) - rule.tolerance ||
            (distance(candidate) <= distance(*best) + rule.tolerance &&
             candidate.support > best->support)) {
            best = &candidate;
        }
    }
    LagLine result = described(windows, best->line, rule);
    // A rival is a line apart from the one taken that is as well supported (the choice among
    // them went by the preferred lag alone), or that agrees with as large a share of the windows
    // that could see it, and with enough of them to count: at a lag where less of the other
    // signal overlaps, a repeat has fewer windows to win, not fewer that disagree.
    result.rivalled = std::any_of(scored.begin(), scored.end(), [&](const Scored& other) {
        if (other.support < 0.5 * bestSupport ||
            std::abs(other.line.at(middle) - best->line.at(middle)) <= 2 * rule.tolerance) {
            return false;
        }
        if (other.support >= kRivalSupport * bestSupport) {
            return true;
        }
        const int agreeing = static_cast<int>(voters(windows, other.line, rule.tolerance).size());
        const int informative = std::max(informativeWindows(windows, other.line, rule), agreeing);
        return agreeing >= std::max(2, (result.agreeing + 1) / 2) &&
               agreeing >= kRivalShare * result.agreeingShare() * informative;
    });
    return result;
}

LagLine RefitLine(std::span<const WindowCandidates> windows, const LagLine& line,
                  const ConsensusRule& rule) {
    const std::vector<const LagCandidate*> chosen =
        voters(windows, {line.start, line.slope}, rule.tolerance);
    return described(
        windows, chosen.empty() ? Line{line.start, line.slope} : fitted(chosen, rule.largestSlope),
        rule);
}

}  // namespace orvanta
