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

// A long stretch read a part at a time, each part holding only the windows' samples and what they
// are looked for in, finds each window's candidates exactly as the whole signals do.
TEST(WindowLagCandidates, AStretchReadAPartAtATimeFindsWhatTheWholeFinds) {
    struct Case {
        double heldSeconds;
        bool whiten;
        double drift;  // of the line the lags are searched around, none when 0
    };
    const Channels source{noise(90 * kRate, 3), noise(90 * kRate, 4)};
    Channels other{noise(95 * kRate, 5), noise(95 * kRate, 6)};
    for (std::size_t c = 0; c < other.size(); ++c) {
        for (std::size_t i = 0; i + 250 < other[c].size() && i < source[c].size(); ++i) {
            other[c][i + 250] += source[c][i];
        }
    }
    const LagLine around{2.4, 0.002};
    for (const Case& c :
         {Case{3, false, 0}, Case{10, true, 0}, Case{21, false, 0.002}, Case{300, false, 0}}) {
        WindowSearch search;
        search.windowSeconds = 6;
        search.stepSeconds = 3;
        search.lowestLag = -4;
        search.highestLag = 4;
        search.whiten = c.whiten;
        if (c.drift != 0) {
            search.around = &around;
        }
        const std::vector<WindowCandidates> whole =
            WindowLagCandidates(source, other, kRate, search);
        const auto slices = [](const Channels& signal) {
            return [&signal](std::size_t from, std::size_t to) {
                Channels part;
                for (const std::vector<float>& channel : signal) {
                    part.emplace_back(channel.begin() + static_cast<long>(from),
                                      channel.begin() + static_cast<long>(to));
                }
                return part;
            };
        };
        const std::vector<WindowCandidates> parts =
            WindowLagCandidates(source[0].size(), slices(source), other[0].size(), slices(other),
                                kRate, search, c.heldSeconds);
        ASSERT_EQ(parts.size(), whole.size()) << c.heldSeconds;
        for (std::size_t w = 0; w < whole.size(); ++w) {
            ASSERT_EQ(parts[w].size(), whole[w].size()) << w;
            for (std::size_t k = 0; k < whole[w].size(); ++k) {
                EXPECT_EQ(parts[w][k].time, whole[w][k].time);
                EXPECT_EQ(parts[w][k].lag, whole[w][k].lag);
                EXPECT_EQ(parts[w][k].weight, whole[w][k].weight);
            }
        }
        EXPECT_NEAR(whole[10].front().lag, 2.5, 0.5 / kRate);
    }
}

TEST(AlongLine, APartOfTheSignalGivesThatPartOfTheResult) {
    const std::vector<float> signal = noise(2000, 7);
    const LagLine line{0.37, -0.01};
    const std::vector<float> whole = AlongLine(signal, kRate, line, 1900);
    // Samples 600 to 900 of the result read the signal from about 637 to 934.
    const std::vector<float> held(signal.begin() + 630, signal.begin() + 940);
    const LineReading reading = ReadingAlongLine(signal.size(), kRate, line, 600, 300);
    EXPECT_GE(reading.first, 630u);
    EXPECT_LE(reading.last, 940u);
    const std::vector<float> part = ReadAlong(held, 630, reading);
    ASSERT_EQ(part.size(), 300u);
    for (std::size_t t = 0; t < part.size(); ++t) {
        ASSERT_EQ(part[t], whole[600 + t]) << t;
    }
}

}  // namespace
}  // namespace orvanta
