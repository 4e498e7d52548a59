#include "measure/lag_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

constexpr double kStep = 2.5;     // seconds between the windows' middles
constexpr double kWindow = 5;     // seconds a window holds
constexpr double kSearched = 10;  // seconds of lag searched either way
constexpr double kNoise = 0.004;  // how far a window on the lag misses it, typically

// Stretches of the source, in seconds: [first, second).
using Stretches = std::vector<std::pair<double, double>>;

// A source whose windows follow `truth`, give or take kNoise: some empty (silence), some outliers
// whose candidates all lie anywhere, some whose best candidate lies anywhere and the true one
// second. Candidates that lie anywhere keep a tenth of a second from the true lag at every window,
// so that none agrees with a piece by chance.
struct Scene {
    std::function<double(double)> truth;
    double seconds = 600;
    double outliers = 0;  // share of the windows
    double echoes = 0;    // share of the windows
    double empties = 0;   // share of the windows
    Stretches silent;     // every window empty
    Stretches unmatched;  // every window an outlier
    int candidates = 3;
    unsigned seed = 1;
};

struct Source {
    std::vector<WindowCandidates> windows;
    std::vector<bool> onTruth;  // whether each window holds a candidate on the true lag
    static double time(std::size_t w) { return kWindow / 2 + kStep * static_cast<double>(w); }
};

bool within(const Stretches& stretches, double time) {
    return std::any_of(stretches.begin(), stretches.end(),
                       [&](const auto& s) { return time >= s.first && time < s.second; });
}

Source sourceOf(const Scene& scene) {
    const auto count = static_cast<std::size_t>((scene.seconds - kWindow) / kStep) + 1;
    std::vector<double> truths;
    for (std::size_t w = 0; w < count; ++w) {
        truths.push_back(scene.truth(Source::time(w)));
    }
    std::mt19937 random(scene.seed);
    std::normal_distribution<double> noise(0, kNoise);
    std::uniform_real_distribution<double> anywhere(-kSearched, kSearched);
    std::uniform_real_distribution<double> chance(0, 1);
    std::vector<double> sorted = truths;
    std::sort(sorted.begin(), sorted.end());
    const auto stray = [&] {
        for (;;) {
            const double lag = anywhere(random);
            const auto nearest = std::lower_bound(sorted.begin(), sorted.end(), lag - 0.1);
            if (nearest == sorted.end() || *nearest > lag + 0.1) {
                return lag;
            }
        }
    };
    Source source;
    for (std::size_t w = 0; w < count; ++w) {
        const double time = Source::time(w);
        const bool empty = within(scene.silent, time) || chance(random) < scene.empties;
        const bool outlier = within(scene.unmatched, time) || chance(random) < scene.outliers;
        const bool echo = chance(random) < scene.echoes;
        WindowCandidates window;
        if (!empty) {
            // Best first: the true lag first, second behind an echo, or not at all.
            const int trueAt = outlier ? scene.candidates : echo ? 1 : 0;
            for (int c = 0; c < scene.candidates; ++c) {
                const double weight = 0.9 - 0.1 * c;
                window.push_back({time, c == trueAt ? truths[w] + noise(random) : stray(), weight});
            }
        }
        source.onTruth.push_back(!empty && !outlier);
        source.windows.push_back(std::move(window));
    }
    return source;
}

PieceRule rule() {
    PieceRule rule;
    rule.windowSeconds = kWindow;
    return rule;
}

// Every window on the true lag lies within the tolerance of its piece's line.
void expectFollows(const std::vector<LagPiece>& pieces, const Source& source, const Scene& scene,
                   const std::string& what) {
    for (std::size_t w = 0; w < source.windows.size(); ++w) {
        const double time = Source::time(w);
        const auto piece = std::find_if(pieces.rbegin(), pieces.rend(),
                                        [&](const LagPiece& p) { return p.from <= time; });
        ASSERT_NE(piece, pieces.rend()) << what << ": " << time << " s lies before every piece";
        if (source.onTruth[w]) {
            EXPECT_NEAR(piece->line.at(time), scene.truth(time), rule().tolerance)
                << what << " at " << time << " s";
        }
    }
}

// The middles of the last window on the true lag before `from` and of the first one from `to` on.
std::pair<double, double> truthAround(const Source& source, double from, double to) {
    std::pair<double, double> around{0, 0};
    bool found = false;
    for (std::size_t w = 0; w < source.windows.size(); ++w) {
        const double time = Source::time(w);
        if (source.onTruth[w] && time < from) {
            around.first = time;
        }
        if (source.onTruth[w] && time >= to && !found) {
            around.second = time;
            found = true;
        }
    }
    return around;
}

// Where a jump at `jump` must be put: halfway between the last window on the earlier level and
// the first on the later one.
double expectedCut(const Source& source, double jump) {
    const auto [before, after] = truthAround(source, jump, jump);
    return (before + after) / 2;
}

// A lag that holds `levels[0]` up to `jumps[0]`, then `levels[1]`, ...
std::function<double(double)> levelsAt(std::vector<double> jumps, std::vector<double> levels) {
    return [jumps, levels](double time) {
        std::size_t piece = 0;
        while (piece < jumps.size() && time >= jumps[piece]) {
            ++piece;
        }
        return levels[piece];
    };
}

TEST(FitLagPieces, AConstantLagIsOnePieceWhateverTheOutliersAndEmptyWindows) {
    struct Case {
        double lag, outliers, empties;
        int candidates;
    };
    const Case cases[] = {
        {0.4, 0, 0, 3},
        {-3.2, 0.3, 0.1, 3},
        {7.5, 0.3, 0, 8},
        {0, 0.15, 0.3, 5},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            Scene scene;
            scene.truth = [&](double) { return c.lag; };
            scene.outliers = c.outliers;
            scene.empties = c.empties;
            scene.candidates = c.candidates;
            scene.seed = seed;
            const Source source = sourceOf(scene);
            const std::string what =
                "lag " + std::to_string(c.lag) + ", seed " + std::to_string(seed);
            const std::vector<LagPiece> pieces = FitLagPieces(source.windows, rule());
            ASSERT_EQ(pieces.size(), 1u) << what;
            expectFollows(pieces, source, scene, what);
            EXPECT_NEAR(pieces[0].line.slope, 0, 2e-5) << what;
            EXPECT_EQ(pieces[0].from, 0) << what;
            EXPECT_EQ(pieces[0].to, Source::time(source.windows.size() - 1) + kWindow / 2) << what;
            EXPECT_EQ(pieces[0].line.agreeing,
                      std::count(source.onTruth.begin(), source.onTruth.end(), true))
                << what;
            EXPECT_EQ(pieces[0].line.informative,
                      std::count_if(source.windows.begin(), source.windows.end(),
                                    [](const WindowCandidates& w) { return !w.empty(); }))
                << what;
        }
    }
}

// A clock's drift moves the lag from level to level: one sloped piece, not a staircase.
TEST(FitLagPieces, ADriftIsOneSlopedPiece) {
    struct Case {
        double start, slope, outliers;
    };
    const Case cases[] = {
        {0.3, 0.002, 0.2}, {1.0, -0.003, 0.1}, {-2, 0.0005, 0.3},
        {0, 0.004, 0.1},   {0.5, 0.005, 0.3},  {-1, -0.0045, 0.3},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.truth = [&](double time) { return c.start + c.slope * time; };
        scene.outliers = c.outliers;
        const Source source = sourceOf(scene);
        const std::string what = "slope " + std::to_string(c.slope);
        const std::vector<LagPiece> pieces = FitLagPieces(source.windows, rule());
        ASSERT_EQ(pieces.size(), 1u) << what;
        EXPECT_NEAR(pieces[0].line.slope, c.slope, 2e-5) << what;
        expectFollows(pieces, source, scene, what);
    }
}

// Ad breaks cut out, dropouts: from 2 to 5 jumps of 0.1 to 2 s either way, among outliers and
// empty windows. Every jump is found, none more, each where the windows change level.
TEST(FitLagPieces, FindsEveryJumpAndNoOtherWhereTheWindowsChangeLevel) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> jumpCount(2, 5);
        std::uniform_real_distribution<double> size(0.1, 2), where(60, 1140), start(-3, 3);
        std::bernoulli_distribution later(0.5);
        std::vector<double> jumps;
        const int count = jumpCount(random);
        while (static_cast<int>(jumps.size()) < count) {
            const double jump = where(random);
            if (std::all_of(jumps.begin(), jumps.end(),
                            [&](double other) { return std::abs(other - jump) >= 60; })) {
                jumps.push_back(jump);
            }
        }
        std::sort(jumps.begin(), jumps.end());
        std::vector<double> levels{start(random)};
        for (int j = 0; j < count; ++j) {
            levels.push_back(levels.back() + (later(random) ? 1 : -1) * size(random));
        }
        Scene scene;
        scene.truth = levelsAt(jumps, levels);
        scene.seconds = 1200;
        scene.outliers = 0.2;
        scene.echoes = 0.1;
        scene.empties = 0.05;
        scene.seed = seed;
        const Source source = sourceOf(scene);
        const std::string what = "seed " + std::to_string(seed);
        const std::vector<LagPiece> pieces = FitLagPieces(source.windows, rule());
        ASSERT_EQ(pieces.size(), jumps.size() + 1) << what;
        for (std::size_t j = 0; j < jumps.size(); ++j) {
            EXPECT_NEAR(pieces[j + 1].from, expectedCut(source, jumps[j]), 1e-9)
                << what << ", jump " << j;
            EXPECT_EQ(pieces[j].to, pieces[j + 1].from) << what;
        }
        expectFollows(pieces, source, scene, what);
    }
}

// One piece drifts, the others hold.
TEST(FitLagPieces, APieceMayDriftOfItsOwn) {
    const std::vector<double> jumps{300, 700}, slopes{0, 0.002, 0};
    Scene scene;
    scene.truth = [](double t) { return t < 300 ? 0.5 : t < 700 ? 1.2 + 0.002 * (t - 300) : -0.4; };
    scene.seconds = 1200;
    scene.outliers = 0.2;
    const Source source = sourceOf(scene);
    const std::vector<LagPiece> pieces = FitLagPieces(source.windows, rule());
    ASSERT_EQ(pieces.size(), slopes.size());
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        EXPECT_NEAR(pieces[p].line.slope, slopes[p], 5e-5) << "piece " << p;
    }
    for (std::size_t j = 0; j < jumps.size(); ++j) {
        EXPECT_NEAR(pieces[j + 1].from, expectedCut(source, jumps[j]), 1e-9) << "jump " << j;
    }
    expectFollows(pieces, source, scene, "level, drifting, level");
}

// A capture that drifts at one rate, then another, with no jump between: two pieces that meet
// where the lag bends, not a third across the bend.
TEST(FitLagPieces, TwoRatesMeetWhereTheLagBends) {
    for (unsigned seed = 1; seed <= 25; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> rate(-0.003, 0.003), start(-3, 3), when(200, 1000);
        const double before = rate(random), bend = when(random), at = start(random);
        double after = rate(random);
        while (std::abs(after - before) < 0.001) {
            after = rate(random);
        }
        Scene scene;
        scene.truth = [=](double t) {
            return at + before * t + (t < bend ? 0 : (after - before) * (t - bend));
        };
        scene.seconds = 1200;
        scene.outliers = 0.2;
        scene.seed = seed;
        const Source source = sourceOf(scene);
        const std::string what = "seed " + std::to_string(seed);
        const std::vector<LagPiece> pieces = FitLagPieces(source.windows, rule());
        ASSERT_EQ(pieces.size(), 2u) << what;
        EXPECT_NEAR(pieces[0].line.slope, before, 5e-5) << what;
        EXPECT_NEAR(pieces[1].line.slope, after, 5e-5) << what;
        // Around the bend, both lines lie within the tolerance of the lag.
        EXPECT_NEAR(pieces[1].from, bend, 2 * rule().tolerance / std::abs(after - before)) << what;
        expectFollows(pieces, source, scene, what);
    }
}

// Silence, or a stretch the other signal does not hold: the pieces are kept across it, a jump
// between them goes halfway through it, and it is told as undecided.
TEST(FitLagPieces, KeepsThePiecesAcrossWindowsThatTellNothing) {
    constexpr double kFrom = 300;
    struct Case {
        const char* what;
        double before, after;  // the lag on either side
        double seconds;        // from kFrom on
        bool silent;           // or lacking in the other signal
        bool told;
    };
    const Case cases[] = {
        {"a minute of silence", 0.4, 0.4, 60, true, true},
        {"a minute of silence between two levels", 0.4, 1.3, 60, true, true},
        {"a minute the other signal lacks, between two levels", 0.4, -0.9, 60, false, true},
        {"a moment of silence: too short to tell", 0.4, 0.4, 6, true, false},
        {"a moment of silence between two levels", 0.4, 1.3, 6, true, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.truth = levelsAt({kFrom + c.seconds / 2}, {c.before, c.after});
        (c.silent ? scene.silent : scene.unmatched) = {{kFrom, kFrom + c.seconds}};
        scene.outliers = 0.1;
        const Source source = sourceOf(scene);
        const std::vector<LagPiece> pieces = FitLagPieces(source.windows, rule());
        ASSERT_EQ(pieces.size(), c.before == c.after ? 1u : 2u) << c.what;
        expectFollows(pieces, source, scene, c.what);
        const auto [before, after] = truthAround(source, kFrom, kFrom + c.seconds);
        if (pieces.size() == 2) {
            EXPECT_NEAR(pieces[1].from, (before + after) / 2, 1e-9) << c.what;
        }
        const std::vector<UndecidedStretch> undecided =
            UndecidedStretches(source.windows, pieces, rule());
        if (!c.told) {
            EXPECT_TRUE(undecided.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(undecided.size(), 1u) << c.what;
        EXPECT_EQ(undecided[0].from, before) << c.what;
        EXPECT_EQ(undecided[0].to, after) << c.what;
        EXPECT_EQ(undecided[0].why,
                  c.silent ? UndecidedReason::NothingToMatch : UndecidedReason::NoAgreement)
            << c.what;
    }
}

// A few windows that agree on another lag (a sound that comes again, a loud noise) make no piece:
// fewer than a piece needs, at either end, in the middle or next to a jump, even where a jump
// would cost less than they are; and amid a drift, where the staircase of levels jumps anyway,
// more than a piece needs but fewer than two jumps are worth.
TEST(FitLagPieces, AFewStrayWindowsMakeNoPiece) {
    struct Case {
        const char* what;
        double from;  // the strays' first window's middle
        int count;
        double jumpWindows;
        int fewestWindows;
        bool drifting;  // the lag, up to the jump
    };
    const Case cases[] = {
        {"at the start", Source::time(0), 5, 3, 6, false},
        {"in the middle", 200, 5, 3, 6, false},
        {"at the end", Source::time(234), 5, 3, 6, false},
        {"at the end, jumps cheap", Source::time(234), 5, 1, 6, false},
        {"in the middle, jumps cheap", 200, 5, 1, 6, false},
        {"next to the jump, jumps cheap", 397.5, 5, 1, 6, false},
        {"amid a drift", 200, 5, 3, 4, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.truth = [&](double t) {
            return t >= 410 ? -1.1 : c.drifting ? 0.4 + 0.003 * t : 0.4;
        };
        scene.outliers = 0.1;
        Source source = sourceOf(scene);
        for (std::size_t w = 0; w < source.windows.size(); ++w) {
            const double time = Source::time(w);
            if (time >= c.from && time < c.from + c.count * kStep) {
                source.windows[w] = {{time, 2.35, 0.9}};
                source.onTruth[w] = false;
            }
        }
        PieceRule changed = rule();
        changed.jumpWindows = c.jumpWindows;
        changed.fewestWindows = c.fewestWindows;
        const std::vector<LagPiece> pieces = FitLagPieces(source.windows, changed);
        ASSERT_EQ(pieces.size(), 2u) << c.what;
        expectFollows(pieces, source, scene, c.what);
    }
}

// A window whose best candidate lies elsewhere votes with its second, on the piece: for the
// level, and for where the jump lies.
TEST(FitLagPieces, AWindowVotesWithItsBestCandidateOnThePiece) {
    Scene scene;
    scene.truth = levelsAt({300}, {0.4, 1.6});
    scene.echoes = 1;  // every window's true lag comes second
    const Source source = sourceOf(scene);
    const std::vector<LagPiece> pieces = FitLagPieces(source.windows, rule());
    ASSERT_EQ(pieces.size(), 2u);
    expectFollows(pieces, source, scene, "echoes");
    EXPECT_NEAR(pieces[1].from, expectedCut(source, 300), 1e-9);
    EXPECT_EQ(pieces[0].line.agreeing + pieces[1].line.agreeing,
              static_cast<int>(source.windows.size()));
}

TEST(FitLagPieces, NothingWithoutWindowsThatAgree) {
    EXPECT_TRUE(FitLagPieces({}, rule()).empty());
    EXPECT_TRUE(FitLagPieces({{}, {}, {}}, rule()).empty());
    EXPECT_TRUE(UndecidedStretches({{}, {}}, {}, rule()).empty());
}

// Two hours with a window every 2.5 s, 8 candidates each, jumps and a drifting piece.
TEST(FitLagPieces, ATwoHourSourceComesOutInItsPieces) {
    Scene scene;
    scene.truth = [](double t) {
        return t < 1500 ? 0.2 : t < 3000 ? 1.1 : t < 5000 ? 0.6 + 0.001 * (t - 3000) : 1.3;
    };
    scene.seconds = 7200;
    scene.outliers = 0.3;
    scene.empties = 0.05;
    scene.candidates = 8;
    const Source source = sourceOf(scene);
    const std::vector<LagPiece> pieces = FitLagPieces(source.windows, rule());
    EXPECT_EQ(pieces.size(), 4u);
}

}  // namespace
}  // namespace orvanta
