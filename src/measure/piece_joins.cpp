#include "measure/piece_joins.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>
#include <tuple>
#include <utility>

namespace orvanta {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// A line carried across a neighbour is fitted again at most this many times: the windows it takes
// in settle within a few fits, and each costs a pass over the windows.
constexpr int kMostRefits = 4;

// A rearrangement of consecutive pieces into one or two, in place of the first and the last, and
// what it is worth.
struct Offer {
    bool forced = false;  // a piece too few windows agree with goes
    double saving = 0;    // in windows: the jumps it saves, less the agreeing windows it loses
    std::vector<std::size_t> pieces;
    std::vector<int> versions;  // of each piece when offered
    std::vector<WindowPiece> into;
};

struct LaterOffer {
    bool operator()(const Offer& a, const Offer& b) const {
        return std::tuple(!a.forced, -a.saving, a.pieces.front()) >
               std::tuple(!b.forced, -b.saving, b.pieces.front());
    }
};

class Joiner {
public:
    Joiner(std::vector<WindowPiece> pieces, const std::vector<WindowCandidates>& windows,
           const PieceRule& rule)
        : pieces_(std::move(pieces)),
          versions_(pieces_.size(), 0),
          next_(pieces_.size()),
          previous_(pieces_.size()),
          windows_(windows),
          rule_(rule) {
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            next_[p] = p + 1 < pieces_.size() ? p + 1 : kNone;
            previous_[p] = p > 0 ? p - 1 : kNone;
        }
    }

    std::vector<WindowPiece> joined() {
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            offerFrom(p);
        }
        while (!offers_.empty()) {
            const Offer offer = offers_.top();
            offers_.pop();
            if (current(offer)) {
                take(offer);
            }
        }
        std::vector<WindowPiece> kept;
        for (std::size_t p = pieces_.empty() ? kNone : 0; p != kNone; p = next_[p]) {
            kept.push_back(pieces_[p]);
        }
        return kept;
    }

private:
    // The pieces from `first` on, `count` of them, or fewer where the pieces end.
    std::vector<std::size_t> run(std::size_t first, std::size_t count) const {
        std::vector<std::size_t> found;
        for (std::size_t p = first; p != kNone && found.size() < count; p = next_[p]) {
            found.push_back(p);
        }
        return found;
    }

    bool few(std::size_t piece) const { return pieces_[piece].line.agreeing < rule_.fewestWindows; }

    int agreeing(const std::vector<std::size_t>& run) const {
        int sum = 0;
        for (const std::size_t p : run) {
            sum += pieces_[p].line.agreeing;
        }
        return sum;
    }

    std::span<const WindowCandidates> windows(std::size_t first, std::size_t end) const {
        return std::span<const WindowCandidates>(windows_).subspan(first, end - first);
    }

    // `line` fitted again to windows first..end-1 while that takes in more of them: carried from
    // a piece across its neighbours, each fit brings more of their windows within the tolerance.
    LagLine refitted(std::size_t first, std::size_t end, const LagLine& line) const {
        LagLine fitted = RefitLine(windows(first, end), line, rule_.lineRule());
        for (int fit = 1; fit < kMostRefits; ++fit) {
            const LagLine again = RefitLine(windows(first, end), fitted, rule_.lineRule());
            if (again.agreeing <= fitted.agreeing) {
                break;
            }
            fitted = again;
        }
        return fitted;
    }

    // The line that keeps the most of the run's windows among those of its pieces, each carried
    // across the others.
    WindowPiece asOne(const std::vector<std::size_t>& run) const {
        const std::size_t first = pieces_[run.front()].first, end = pieces_[run.back()].end;
        std::optional<LagLine> best;
        for (const std::size_t p : run) {
            const LagLine line = refitted(first, end, pieces_[p].line);
            if (!best || line.agreeing > best->agreeing ||
                (line.agreeing == best->agreeing && line.spread < best->spread)) {
                best = line;
            }
        }
        return {first, end, *best};
    }

    // The middle piece of three shared out between the other two, each keeping its line.
    std::vector<WindowPiece> sharedOut(const std::vector<std::size_t>& run) const {
        const WindowPiece& earlier = pieces_[run[0]];
        const WindowPiece& middle = pieces_[run[1]];
        const WindowPiece& later = pieces_[run[2]];
        const Takeover takeover = BestTakeover(windows_, middle.first, middle.end, earlier.line,
                                               later.line, rule_.tolerance);
        const std::size_t cut = (takeover.lowest + takeover.highest) / 2;
        return {{earlier.first, cut,
                 RefitLine(windows(earlier.first, cut), earlier.line, rule_.lineRule())},
                {cut, later.end, RefitLine(windows(cut, later.end), later.line, rule_.lineRule())}};
    }

    void offer(const std::vector<std::size_t>& run, std::vector<WindowPiece> into, bool forced) {
        Offer offer;
        offer.forced = forced;
        const auto jumps = static_cast<double>(run.size() - into.size());
        int kept = 0;
        for (const WindowPiece& piece : into) {
            kept += piece.line.agreeing;
        }
        offer.saving = jumps * rule_.jumpWindows - (agreeing(run) - kept);
        if (!offer.forced && offer.saving <= 0) {
            return;
        }
        offer.pieces = run;
        for (const std::size_t p : run) {
            offer.versions.push_back(versions_[p]);
        }
        offer.into = std::move(into);
        offers_.push(std::move(offer));
    }

    // Every rearrangement of the pieces from `first` on.
    void offerFrom(std::size_t first) {
        if (const std::vector<std::size_t> two = run(first, 2); two.size() == 2) {
            offer(two, {asOne(two)}, few(two[0]) || few(two[1]));
        }
        if (const std::vector<std::size_t> three = run(first, 3); three.size() == 3) {
            offer(three, {asOne(three)}, false);
            offer(three, sharedOut(three), false);
        }
    }

    // Every rearrangement that `piece` may take part in, and a few that were offered before.
    void offerAround(std::size_t piece) {
        for (std::size_t first = piece, back = 0; first != kNone && back < 3;
             first = previous_[first], ++back) {
            offerFrom(first);
        }
    }

    bool current(const Offer& offer) const {
        for (std::size_t i = 0; i < offer.pieces.size(); ++i) {
            if (versions_[offer.pieces[i]] != offer.versions[i] ||
                (i > 0 && next_[offer.pieces[i - 1]] != offer.pieces[i])) {
                return false;
            }
        }
        return true;
    }

    void take(const Offer& offer) {
        for (const std::size_t p : offer.pieces) {
            ++versions_[p];
        }
        const std::size_t first = offer.pieces.front(), last = offer.pieces.back();
        const std::size_t after = next_[last];
        pieces_[first] = offer.into.front();
        std::size_t kept = first;
        if (offer.into.size() == 2) {
            pieces_[last] = offer.into.back();
            next_[first] = last;
            previous_[last] = first;
            kept = last;
        }
        next_[kept] = after;
        if (after != kNone) {
            previous_[after] = kept;
        }
        offerAround(first);
        if (kept != first) {
            offerAround(kept);
        }
    }

    std::vector<WindowPiece> pieces_;
    std::vector<int> versions_;
    std::vector<std::size_t> next_, previous_;
    const std::vector<WindowCandidates>& windows_;
    const PieceRule& rule_;
    std::priority_queue<Offer, std::vector<Offer>, LaterOffer> offers_;
};

}  // namespace

bool Agrees(const WindowCandidates& window, const LagLine& line, double tolerance) {
    return std::any_of(window.begin(), window.end(), [&](const LagCandidate& candidate) {
        return std::abs(candidate.lag - line.at(candidate.time)) <= tolerance;
    });
}

Takeover BestTakeover(std::span<const WindowCandidates> windows, std::size_t from, std::size_t to,
                      const LagLine& earlier, const LagLine& later, double tolerance) {
    // Scores relative to the later line taking over at `from`.
    int score = 0, best = 0;
    Takeover takeover{from, from};
    for (std::size_t at = from;; ++at) {
        if (score > best) {
            best = score;
            takeover = {at, at};
        } else if (score == best) {
            takeover.highest = at;
        }
        if (at == to) {
            return takeover;
        }
        score += (Agrees(windows[at], earlier, tolerance) ? 1 : 0) -
                 (Agrees(windows[at], later, tolerance) ? 1 : 0);
    }
}

std::vector<WindowPiece> JoinPieces(std::vector<WindowPiece> pieces,
                                    const std::vector<WindowCandidates>& windows,
                                    const PieceRule& rule) {
    return Joiner(std::move(pieces), windows, rule).joined();
}

}  // namespace orvanta
