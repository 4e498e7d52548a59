#include "measure/window_lags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "measure/fft_plans.h"

namespace orvanta {
namespace {

bool onlyTwosThreesAndFives(std::size_t size) {
    for (const std::size_t factor : {2, 3, 5}) {
        while (size % factor == 0) {
            size /= factor;
        }
    }
    return size == 1;
}

TEST(FastTransformSize, IsTheSmallestSizeOfTwosThreesAndFivesThatHoldsWhatIsAsked) {
    for (const std::size_t atLeast :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{97}, std::size_t{1025},
          std::size_t{12802}, std::size_t{132746}, std::size_t{604002}}) {
        const std::size_t size = FastTransformSize(atLeast);
        EXPECT_GE(size, atLeast);
        EXPECT_TRUE(onlyTwosThreesAndFives(size)) << size;
        for (std::size_t smaller = atLeast; smaller < size; ++smaller) {
            ASSERT_FALSE(onlyTwosThreesAndFives(smaller)) << smaller << " for " << atLeast;
        }
    }
}

constexpr int kRate = 100;

std::vector<float> noise(std::size_t length, unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<float> sample(0, 1);
    std::vector<float> values(length);
    for (float& value : values) {
        value = sample(generator);
    }
    return values;
}

// The other holds the source from `lag` seconds on: every window's best candidate is that lag,
// however far beyond the other's ends the search reaches (a search of minutes on a short clip
// transforms no more than the clip holds, and must still read every lag the clip covers).
TEST(WindowLagCandidates, FindsTheLagWhetherTheLagsSearchedReachBeyondTheOtherOrNot) {
    struct Case {
        double lag;
        double searched;  // either way
        bool whiten;
    };
    const std::vector<float> source = noise(30 * kRate, 1);
    for (const Case& c :
         {Case{3.2, 5, false}, Case{3.2, 300, true}, Case{-4.5, 300, false}, Case{-4.5, 6, true}}) {
        std::vector<float> other = noise(40 * kRate, 2);
        for (std::size_t i = 0; i < source.size(); ++i) {
            const long at = static_cast<long>(i) + std::lround(c.lag * kRate);
            if (at >= 0 && at < static_cast<long>(other.size())) {
                other[static_cast<std::size_t>(at)] = source[i];
            }
        }
        WindowSearch search;
        search.windowSeconds = 4;
        search.stepSeconds = 2;
        search.lowestLag = -c.searched;
        search.highestLag = c.searched;
        search.whiten = c.whiten;
        const std::vector<WindowCandidates> windows =
            WindowLagCandidates({source}, {other}, kRate, search);
        ASSERT_EQ(windows.size(), 14u);
        int found = 0;
        for (const WindowCandidates& window : windows) {
            // A window of the source that the other lacks (before its start) matches nothing.
            if (window.front().time + c.lag - search.windowSeconds / 2 < 0) {
                continue;
            }
            ++found;
            EXPECT_NEAR(window.front().lag, c.lag, 0.5 / kRate) << window.front().time;
        }
        EXPECT_GE(found, 10) << c.lag;
    }
}

}  // namespace
}  // namespace orvanta
