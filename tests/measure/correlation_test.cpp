#include "measure/correlation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "measure/envelopes.h"
#include "measure/picture_cells.h"

namespace orvanta {
namespace {

// Noise, and the same noise later by a whole number of samples, with other noise on top.
TEST(CrossCorrelation, FindsHowFarOneSignalRunsBehindTheOther) {
    std::mt19937 generator(11);
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> earlier(4000);
    for (double& sample : earlier) {
        sample = noise(generator);
    }
    for (const int shift : {-137, 0, 52, 700}) {
        std::vector<double> later(earlier.size(), 0.0);
        for (std::size_t t = 0; t < later.size(); ++t) {
            const long from = static_cast<long>(t) - shift;
            later[t] = (from >= 0 && from < static_cast<long>(earlier.size()) ? earlier[from] : 0) +
                       0.5 * noise(generator);
        }
        for (const bool whiten : {false, true}) {
            const int maxLag = 1000;
            const CorrelationPeak peak =
                FindPeak(CrossCorrelation(later, earlier, maxLag, whiten), maxLag, 5);
            EXPECT_NEAR(peak.lag, shift, 0.5) << shift << (whiten ? " whitened" : "");
            EXPECT_GT(peak.clarity(), 0.5) << shift;
        }
    }
}

// Every lag asked for is the plain sum, up to the ends of either signal: nothing wraps around from
// the other end of the transform, whichever signal is longer.
TEST(CrossCorrelation, EveryLagIsThePlainSum) {
    struct Case {
        std::size_t later, earlier;
        int maxLag;
    };
    std::mt19937 generator(5);
    std::normal_distribution<double> noise(0, 1);
    for (const Case c : {Case{1000, 1000, 100}, Case{1500, 400, 700}, Case{300, 1200, 900}}) {
        std::vector<double> later(c.later), earlier(c.earlier);
        for (double& sample : later) {
            sample = noise(generator);
        }
        for (double& sample : earlier) {
            sample = noise(generator);
        }
        const std::vector<double> correlation = CrossCorrelation(later, earlier, c.maxLag);
        for (int k = -c.maxLag; k <= c.maxLag; ++k) {
            double sum = 0;
            for (long t = 0; t < static_cast<long>(earlier.size()); ++t) {
                const long at = t + k;
                if (at >= 0 && at < static_cast<long>(later.size())) {
                    sum +=
                        later[static_cast<std::size_t>(at)] * earlier[static_cast<std::size_t>(t)];
                }
            }
            ASSERT_NEAR(correlation[static_cast<std::size_t>(k + c.maxLag)], sum, 1e-8)
                << c.later << " against " << c.earlier << ", lag " << k;
        }
    }
}

// A train of evenly spaced moments fits itself at every multiple of its period: nothing stands
// out.
TEST(CrossCorrelation, APeriodicTrainHasNoClearPeak) {
    std::vector<double> train(3000, 0.0);
    for (std::size_t t = 100; t < train.size(); t += 300) {
        train[t] = 1;
    }
    const CorrelationPeak peak = FindPeak(CrossCorrelation(train, train, 1000), 1000, 15);
    EXPECT_LT(peak.clarity(), 0.2);
}

TEST(Envelopes, PictureChangesCountWhereTheyHappenHoweverSmall) {
    // Twenty cells, three samples: one cell jumps by 100 and falls back, the rest stay; the most
    // changed tenth (two cells) changed by 50 on average.
    Channels levels(20, std::vector<float>{10, 10, 10});
    levels[7] = {10, 110, 10};
    EXPECT_EQ(MostChangedCells(levels), (std::vector<double>{0, 50, 50}));
}

// A ball crosses a row of cells a cell a frame, turns back at the seventh and goes on back; later a
// box appears and stays. Frames of 4 samples (25 a second) start 2 samples into the grid, as
// Matroska starts a picture after the sound's priming. Only the turn counts, at the first sample
// of its frame: the cells it entered and leaves again, 100 each way, over the scale of two cells.
TEST(PictureTurns, OnlyWhereSomethingTurnsBackAtItsFrame) {
    constexpr int kFrameSamples = 4;
    constexpr int kPhase = 2;
    const int ball[] = {3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0};
    Channels levels(20, std::vector<float>(kPhase + std::size(ball) * kFrameSamples, 0.0f));
    for (std::size_t sample = 0; sample < levels[0].size(); ++sample) {
        const std::size_t frame =
            sample < kPhase ? 0 : (sample - kPhase) / static_cast<std::size_t>(kFrameSamples);
        levels[static_cast<std::size_t>(ball[frame])][sample] = 100;
        for (std::size_t box = 15; box < 20 && frame >= 10; ++box) {
            levels[box][sample] = 100;
        }
    }
    std::vector<double> expected(levels[0].size(), 0.0);
    expected[kPhase + 3 * kFrameSamples] = 200;
    EXPECT_EQ(PictureTurns(levels, kFrameSamples / 100.0), expected);
}

// A tone rises out of silence, then a hit sounds over it: each is an onset against the level
// just before it, the hit 20 dB above the tone.
TEST(Envelopes, SoundOnsetsStandAboveTheLevelBefore) {
    std::vector<float> sound(8000 * 20 / 1000, 0.0f);
    const auto tone = [&sound](int samples, float size) {
        for (int i = 0; i < samples; ++i) {
            sound.push_back(i % 8 < 4 ? size : -size);
        }
    };
    tone(8000, 0.05f);  // a second at -26 dBFS
    tone(800, 0.5f);    // then -6 dBFS
    const std::vector<double> onsets = SoundOnsetsAboveLevel(sound, 8000);
    EXPECT_EQ(SharpMoments(onsets, 12, 0.25), (std::vector<double>{0.02, 1.02}));
    EXPECT_NEAR(onsets[102], 20, 0.5);
    EXPECT_NEAR(ExactSoundOnset(sound, 8000, 1.02), 1.02, 0.0011);
}

// A loud bass swells under short bursts of a 1 kHz tone; a copy through a telephone line keeps the
// bursts alone. Their levels must rise and fall together, or the copy cannot be lined up by them.
TEST(Envelopes, SoundLevelChangesFollowWhatANarrowCopyKeeps) {
    constexpr int kRate = 8000;
    std::vector<float> full, narrow;
    for (int i = 0; i < 3 * kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 0.5 + 0.3 * std::sin(2 * std::numbers::pi * t / 1.3);
        const double bass = swell * std::sin(2 * std::numbers::pi * 60 * t);
        const double burst =
            std::fmod(t, 0.3) < 0.04 ? 0.1 * std::sin(2 * std::numbers::pi * 1000 * t) : 0;
        full.push_back(static_cast<float>(bass + burst));
        narrow.push_back(static_cast<float>(burst));
    }
    const std::vector<float> a = SoundLevelChanges(full, kRate);
    const std::vector<float> b = SoundLevelChanges(narrow, kRate);
    ASSERT_EQ(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t n = 0; n < a.size(); ++n) {
        ab += a[n] * b[n];
        aa += a[n] * a[n];
        bb += b[n] * b[n];
    }
    EXPECT_GT(ab / std::sqrt(aa * bb), 0.9);
}

}  // namespace
}  // namespace orvanta
