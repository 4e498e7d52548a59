#include "measure/lag_line.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Windows every 5 s whose best candidate lies on `start + slope * t`, except those listed as
// lost, which found only something far off.
std::vector<WindowCandidates> windowsOnLine(double start, double slope, int count,
                                            std::vector<int> lost = {}) {
    std::vector<WindowCandidates> windows;
    for (int w = 0; w < count; ++w) {
        const double time = 5.0 * w;
        const bool isLost = std::find(lost.begin(), lost.end(), w) != lost.end();
        windows.push_back({{time, isLost ? 7.3 - w : start + slope * time, 0.8}});
    }
    return windows;
}

TEST(ConsensusLine, FollowsTheWindowsThatAgreeAndLetsTheOthersDropOut) {
    struct Case {
        const char* what;
        double start, slope;
        std::vector<int> lost;
        int agreeing;
        double agreeingSpan;
    };
    const Case cases[] = {
        {"level", 0.4, 0, {}, 10, 45},
        {"level, three windows lost, the first among them", -2.5, 0, {0, 4, 7}, 7, 40},
        {"a PAL speed-up", 1.0, -0.04, {2, 9}, 8, 40},
        {"a clock's drift", 0.25, 0.001, {}, 10, 45},
    };
    for (const Case& c : cases) {
        const std::optional<LagLine> line =
            ConsensusLine(windowsOnLine(c.start, c.slope, 10, c.lost), {0.02, 0.06, 0});
        ASSERT_TRUE(line) << c.what;
        EXPECT_NEAR(line->start, c.start, 1e-9) << c.what;
        EXPECT_NEAR(line->slope, c.slope, 1e-9) << c.what;
        EXPECT_EQ(line->agreeing, c.agreeing) << c.what;
        EXPECT_EQ(line->informative, 10) << c.what;
        EXPECT_NEAR(line->agreeingSpan, c.agreeingSpan, 1e-9) << c.what;
        EXPECT_NEAR(line->spread, 0, 1e-9) << c.what;
        EXPECT_FALSE(line->rivalled) << c.what;
    }
    EXPECT_FALSE(ConsensusLine({{}, {}}, {}));
}

// A video that repeats itself gives every window the same candidates a period apart: the line
// nearest the preferred lag wins, not whichever came first.
TEST(ConsensusLine, PrefersTheLagNearestWhereItIsExpectedAmongEqualLines) {
    std::vector<WindowCandidates> windows;
    for (int w = 0; w < 8; ++w) {
        windows.push_back({{5.0 * w, -13.6, 0.8}, {5.0 * w, 0.4, 0.8}, {5.0 * w, 14.4, 0.8}});
    }
    const std::optional<LagLine> line = ConsensusLine(windows, {0.02, 0.06, 0});
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->start, 0.4, 1e-9);
    EXPECT_EQ(line->agreeing, 8);
}

// Where another line fits nearly as well, the one taken is marked as rivalled: a picture that
// repeats every few seconds would otherwise give a confident answer a period off.
TEST(ConsensusLine, TellsWhenAnotherLineFitsNearlyAsWell) {
    struct Case {
        const char* what;
        std::vector<WindowCandidates> windows;
        bool rivalled;
    };
    const Case cases[] = {
        {"a repeat every 4 s, the first window short of one of them",
         {{{0, 1.5, 0.8}},
          {{5, -2.5, 0.8}, {5, 1.5, 0.8}},
          {{10, -2.5, 0.8}, {10, 1.5, 0.8}},
          {{15, -2.5, 0.8}, {15, 1.5, 0.8}},
          {{20, -2.5, 0.8}, {20, 1.5, 0.3}}},
         true},
        {"a second line in three windows of five",
         {{{0, 1.5, 0.8}},
          {{5, -2.5, 0.8}, {5, 1.5, 0.8}},
          {{10, -2.5, 0.8}, {10, 1.5, 0.8}},
          {{15, -2.5, 0.8}, {15, 1.5, 0.8}},
          {{20, 1.5, 0.8}}},
         false},
    };
    for (const Case& c : cases) {
        const std::optional<LagLine> line = ConsensusLine(c.windows, {0.02, 0.06, 0});
        ASSERT_TRUE(line) << c.what;
        EXPECT_NEAR(line->start, 1.5, 1e-9) << c.what;
        EXPECT_EQ(line->rivalled, c.rivalled) << c.what;
    }
}

// Windows the line puts outside the other signal could not have matched: they count neither way.
TEST(ConsensusLine, CountsOnlyWindowsTheOtherSignalCovers) {
    std::vector<WindowCandidates> windows = windowsOnLine(-20, 0, 10, {0, 1, 2, 3});
    ConsensusRule rule{0.02, 0.06, 0};
    rule.otherFrom = 0;  // the other signal starts 20 s into this one: windows 0..3 lie before
    const std::optional<LagLine> line = ConsensusLine(windows, rule);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->agreeing, 6);
    EXPECT_EQ(line->informative, 6);
}

}  // namespace
}  // namespace orvanta
