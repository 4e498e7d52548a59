#include "measure/envelopes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "measure/fft_plans.h"

namespace orvanta {

namespace {

constexpr double kSilenceDecibels = -60;
// The low end of the band that copies of a sound keep: a telephone line, a phone's or a laptop's
// small speaker and a low bit rate all lose the bass, and a level ruled by the bass would rise and
// fall where theirs does not.
constexpr double kLowestSharedHertz = 300;

// A mean square in decibels, no lower than kSilenceDecibels.
double decibels(double meanSquare) {
    return std::max(kSilenceDecibels, 10 * std::log10(std::max(meanSquare, 1e-30)));
}

// The mean square of samples [begin, end), in decibels, no lower than kSilenceDecibels.
double levelDecibels(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
    end = std::min(end, samples.size());
    if (begin >= end) {
        return kSilenceDecibels;
    }
    double energy = 0;
    for (std::size_t i = begin; i < end; ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
    }
    return decibels(energy / static_cast<double>(end - begin));
}

}  // namespace

std::vector<double> LevelsInDecibels(const std::vector<float>& samples, int sampleRate) {
    const std::size_t step = static_cast<std::size_t>(sampleRate / kEnvelopeRate);
    if (step == 0) {
        return {};
    }
    std::vector<double> levels(samples.size() / step);
    for (std::size_t n = 0; n < levels.size(); ++n) {
        levels[n] = levelDecibels(samples, n * step, (n + 1) * step);
    }
    return levels;
}

std::vector<double> SoundOnsetsAboveLevel(const std::vector<float>& samples, int sampleRate) {
    const std::vector<double> levels = LevelsInDecibels(samples, sampleRate);
    const std::size_t count = levels.size();
    constexpr std::size_t kBefore = kEnvelopeRate / 2;
    std::vector<double> onsets(count, 0.0);
    double sum = kSilenceDecibels * kBefore;  // the half second before the start is silence
    for (std::size_t n = 0; n < count; ++n) {
        onsets[n] = std::max(0.0, levels[n] - sum / kBefore);
        sum += levels[n] - (n >= kBefore ? levels[n - kBefore] : kSilenceDecibels);
    }
    return onsets;
}

std::vector<float> SoundLevelChanges(const std::vector<float>& samples, int sampleRate) {
    const std::size_t step = static_cast<std::size_t>(sampleRate / kEnvelopeRate);
    if (step == 0) {
        return {};
    }
    // Each level is taken over two steps under a Hann window, from the spectrum's bins at and
    // above kLowestSharedHertz.
    const std::size_t size = 2 * step;
    const std::size_t bins = size / 2 + 1;
    const auto lowest = static_cast<std::size_t>(
        std::ceil(kLowestSharedHertz * static_cast<double>(size) / sampleRate));
    const FftwBuffer<double> frame(fftw_alloc_real(size));
    const FftwBuffer<fftw_complex> spectrum(fftw_alloc_complex(bins));
    std::vector<double> window(size);
    for (std::size_t i = 0; i < size; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / size);
    }
    // Back from the window's and the transform's scale to the band's mean square.
    const double scale = 1 / (0.375 * static_cast<double>(size) * static_cast<double>(size));
    const fftw_plan plan = ForwardPlan(size);
    const std::size_t count = samples.size() / step;
    std::vector<float> changes(count, 0.0f);
    double before = kSilenceDecibels;
    for (std::size_t n = 0; n < count; ++n) {
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t at = n * step + i;
            frame[i] = at < samples.size() ? window[i] * samples[at] : 0.0;
        }
        fftw_execute_dft_r2c(plan, frame.get(), spectrum.get());
        double energy = 0;
        for (std::size_t k = lowest; k < bins; ++k) {
            const double power = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
            energy += (k == size / 2 ? 1 : 2) * power;  // bin 0 lies below the band
        }
        const double level = decibels(energy * scale);
        changes[n] = static_cast<float>(level - before);
        before = level;
    }
    return changes;
}

std::vector<double> SharpMoments(const std::vector<double>& envelope, double threshold,
                                 double minimumGap) {
    std::vector<std::size_t> peaks;
    for (std::size_t n = 0; n < envelope.size(); ++n) {
        const double value = envelope[n];
        if (value < threshold || (n > 0 && envelope[n - 1] >= value) ||
            (n + 1 < envelope.size() && envelope[n + 1] > value)) {
            continue;
        }
        const double gap = minimumGap * kEnvelopeRate;
        if (!peaks.empty() && static_cast<double>(n - peaks.back()) < gap) {
            if (value > envelope[peaks.back()]) {
                peaks.back() = n;
            }
            continue;
        }
        peaks.push_back(n);
    }
    std::vector<double> times;
    for (const std::size_t peak : peaks) {
        times.push_back(static_cast<double>(peak) / kEnvelopeRate);
    }
    return times;
}

double ExactSoundOnset(const std::vector<float>& samples, int sampleRate, double roughTime) {
    const double millisecond = sampleRate / 1000.0;
    const auto sampleAt = [&](double seconds) {
        return static_cast<std::size_t>(std::max(0.0, seconds * sampleRate));
    };
    std::vector<double> levels;
    const double first = roughTime - 0.030;
    for (double at = first; at < roughTime + 0.050; at += 0.001) {
        levels.push_back(levelDecibels(samples, sampleAt(at),
                                       sampleAt(at) + static_cast<std::size_t>(millisecond)));
    }
    if (levels.empty()) {
        return roughTime;
    }
    // A hundredth of the power of the loudest millisecond: a coded onset is uneven from one
    // millisecond to the next, and often starts softly. Over a sound already going (a hit over
    // music), at least half way up from that sound's level in the first 20 ms.
    const double loudest = *std::max_element(levels.begin(), levels.end());
    std::vector<double> before(levels.begin(),
                               levels.begin() + std::min<long>(20, std::ssize(levels)));
    std::nth_element(before.begin(), before.begin() + static_cast<long>(before.size() / 2),
                     before.end());
    const double going = before[before.size() / 2];
    const double threshold = std::max(loudest - 20, (going + loudest) / 2);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] >= threshold) {
            return std::max(0.0, first + static_cast<double>(i) * 0.001);
        }
    }
    return roughTime;
}

}  // namespace orvanta
