#include "measure/correlation.h"

#include <gtest/gtest.h>

#include <random>

#include "measure/envelopes.h"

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

TEST(Envelopes, ChangesCountWhereTheyRiseOnly) {
    // Three grey frames of two pixels: dark, bright, dark again.
    const std::vector<std::uint8_t> frames = {10, 10, 210, 110, 10, 10};
    EXPECT_EQ(PictureChangeEnvelope(frames, 2), (std::vector<double>{0, 150, 0}));

    // 20 ms of silence, then a tone: one onset, where the tone starts.
    std::vector<float> sound(8000 * 20 / 1000, 0.0f);
    for (int i = 0; i < 800; ++i) {
        sound.push_back(i % 8 < 4 ? 0.5f : -0.5f);
    }
    const std::vector<double> onsets = SoundOnsetEnvelope(sound, 8000);
    EXPECT_EQ(SharpMoments(onsets, 12, 0.25), std::vector<double>{0.02});
    EXPECT_NEAR(ExactSoundOnset(sound, 8000, 0.02), 0.02, 0.0011);
}

}  // namespace
}  // namespace orvanta
