#include "measure/window_lags.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "measure/fft_plans.h"

namespace orvanta {

namespace {

// Samples [start, start + channels[0].size()) of signals `length` samples long. The engine reads
// nothing of a signal outside the part it holds.
struct SignalPart {
    const Channels& channels;
    std::size_t start = 0;
    std::size_t length = 0;
};

// Spectra of `other` kept from one window to the next, for signals of few channels.
constexpr std::size_t kCachedChannels = 4;

// Transforms of one size, run on the same buffers for every window: a window's samples, its
// spectrum, the other signal's spectrum and their cross-spectrum, which the inverse transform
// turns into the correlation.
class Transforms {
public:
    explicit Transforms(std::size_t size)
        : size_(size),
          real_(fftw_alloc_real(size)),
          spectrum_(fftw_alloc_complex(size / 2 + 1)),
          otherSpectrum_(fftw_alloc_complex(size / 2 + 1)),
          cross_(fftw_alloc_complex(size / 2 + 1)),
          forward_(ForwardPlan(size)),
          inverse_(InversePlan(size)) {}

    std::size_t bins() const { return size_ / 2 + 1; }

    // The spectrum of samples [begin, end) of `signal`, zero outside it and zero-padded; the
    // other signal's into a buffer of its own, so that both can be read together.
    // `held` is samples [heldStart, heldStart + held.size()) of the signal.
    const fftw_complex* forward(const std::vector<float>& held, long heldStart, long begin,
                                long end) {
        return transform(held, heldStart, begin, end, spectrum_.get());
    }
    const fftw_complex* forwardOther(const std::vector<float>& held, long heldStart, long begin,
                                     long end) {
        return transform(held, heldStart, begin, end, otherSpectrum_.get());
    }

    // The cross-spectrum, summed into by the caller before inverse(). std::complex<double> is laid
    // out as two doubles, as fftw_complex is, and FFTW's manual passes one as the other.
    std::complex<double>* cross() { return reinterpret_cast<std::complex<double>*>(cross_.get()); }

    // The inverse of the cross-spectrum, unscaled; the cross-spectrum is spent.
    const double* inverse() {
        fftw_execute_dft_c2r(inverse_, cross_.get(), real_.get());
        return real_.get();
    }

private:
    const fftw_complex* transform(const std::vector<float>& held, long heldStart, long begin,
                                  long end, fftw_complex* spectrum) {
        const long last = begin + static_cast<long>(size_);
        const long from = std::clamp(std::max(begin, heldStart), begin, last);
        const long to =
            std::clamp(std::min(end, heldStart + static_cast<long>(held.size())), from, last);
        // Only what the samples do not cover is cleared.
        double* const real = real_.get();
        std::fill(real, real + (from - begin), 0.0);
        for (long i = from; i < to; ++i) {
            real[i - begin] = held[static_cast<std::size_t>(i - heldStart)];
        }
        std::fill(real + (to - begin), real + size_, 0.0);
        fftw_execute_dft_r2c(forward_, real, spectrum);
        return spectrum;
    }

    std::size_t size_;
    FftwBuffer<double> real_;
    FftwBuffer<fftw_complex> spectrum_;
    FftwBuffer<fftw_complex> otherSpectrum_;
    FftwBuffer<fftw_complex> cross_;
    fftw_plan forward_;
    fftw_plan inverse_;
};

// The source's window [begin, begin + length), which its part holds.
double windowEnergy(const SignalPart& source, std::size_t begin, std::size_t length) {
    double energy = 0;
    for (const std::vector<float>& channel : source.channels) {
        for (std::size_t i = begin - source.start; i < begin - source.start + length; ++i) {
            energy += static_cast<double>(channel[i]) * channel[i];
        }
    }
    return energy;
}

// The correlation coefficient of the source's window at `begin` with `other` from `otherBegin`,
// over the part of the window that `other` covers.
double coefficient(const SignalPart& source, const SignalPart& other, std::size_t begin,
                   long otherBegin, std::size_t length) {
    const long otherLength = static_cast<long>(other.length);
    const long from = std::max(0L, -otherBegin);
    const long to = std::min(static_cast<long>(length), otherLength - otherBegin);
    // Where the parts hold sample 0 of the window, and of `other` from `otherBegin`.
    const long sourceAt = static_cast<long>(begin - source.start);
    const long otherAt = otherBegin - static_cast<long>(other.start);
    double product = 0, sourceEnergy = 0, otherEnergy = 0;
    for (std::size_t c = 0; c < source.channels.size(); ++c) {
        const std::vector<float>& s = source.channels[c];
        const std::vector<float>& o = other.channels[c];
        for (long i = from; i < to; ++i) {
            const double a = s[static_cast<std::size_t>(sourceAt + i)];
            const double b = o[static_cast<std::size_t>(otherAt + i)];
            product += a * b;
            sourceEnergy += a * a;
            otherEnergy += b * b;
        }
    }
    const double scale = std::sqrt(sourceEnergy * otherEnergy);
    return scale > 0 ? product / scale : 0;
}

struct Peak {
    std::size_t at;
    double height;
};

// The `count` highest local maxima of values[0, valid), each `exclusion` apart from a higher one;
// `maxima` is room for every local maximum, kept from one window to the next.
std::vector<Peak> highestPeaks(const double* values, std::size_t valid, int count,
                               std::size_t exclusion, std::vector<Peak>& maxima) {
    maxima.clear();
    for (std::size_t k = 0; k < valid; ++k) {
        const bool leftLower = k == 0 || values[k - 1] < values[k];
        const bool rightLower = k + 1 == valid || values[k + 1] <= values[k];
        if (leftLower && rightLower) {
            maxima.push_back({k, values[k]});
        }
    }
    // Taken highest first from a heap: a window's correlation has thousands of local maxima,
    // and only the few highest are ever looked at.
    const auto lower = [](const Peak& a, const Peak& b) { return a.height < b.height; };
    std::make_heap(maxima.begin(), maxima.end(), lower);
    std::vector<Peak> kept;
    for (auto end = maxima.end(); static_cast<int>(kept.size()) < count && end != maxima.begin();
         --end) {
        std::pop_heap(maxima.begin(), end, lower);
        const Peak& peak = *(end - 1);
        const bool near = std::any_of(kept.begin(), kept.end(), [&](const Peak& k) {
            return (peak.at > k.at ? peak.at - k.at : k.at - peak.at) <= exclusion;
        });
        if (!near) {
            kept.push_back(peak);
        }
    }
    return kept;
}

// Between samples by the parabola through the top three.
double refined(const double* values, std::size_t valid, std::size_t at) {
    if (at == 0 || at + 1 >= valid) {
        return static_cast<double>(at);
    }
    const double left = values[at - 1], top = values[at], right = values[at + 1];
    const double bend = left - 2 * top + right;
    return static_cast<double>(at) +
           (bend < 0 ? std::clamp(0.5 * (left - right) / bend, -0.5, 0.5) : 0.0);
}

// The middle of the window starting at source sample `begin`, in seconds.
double middleOf(std::size_t begin, std::size_t window, int rate) {
    return (static_cast<double>(begin) + window / 2.0) / rate;
}

// The samples [first, last) of `other` that the window starting at source sample `begin` is looked
// for in: the lags searched, moved along `around` when given; the window may stick out of `other`
// by up to half its length at either end.
std::pair<long, long> LookedFor(const WindowSearch& search, int rate, std::size_t window,
                                std::size_t begin, std::size_t otherLength) {
    const auto lagSamples = [&](double seconds) { return std::lround(seconds * rate); };
    const double shift = search.around ? search.around->at(middleOf(begin, window, rate)) : 0;
    const long half = static_cast<long>(window / 2);
    return {std::max(static_cast<long>(begin) + lagSamples(shift + search.lowestLag), -half),
            std::min(static_cast<long>(begin + window) + lagSamples(shift + search.highestLag),
                     static_cast<long>(otherLength) + half)};
}

// The windows a search cuts a source of `sourceLength` samples into: each `window` samples long,
// starting every `step` samples from the first.
struct WindowCut {
    std::size_t window = 0;
    std::size_t step = 1;
};

WindowCut WindowsOf(const WindowSearch& search, int rate, std::size_t sourceLength) {
    return {
        std::min(sourceLength, static_cast<std::size_t>(std::lround(search.windowSeconds * rate))),
        std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(search.stepSeconds * rate)))};
}

// The samples [first, last) of an `otherLength` long signal that the windows starting at source
// samples firstBegin to lastBegin are looked for in (`around`, when given, rising less steeply than
// time runs).
std::pair<std::size_t, std::size_t> OtherSpanOfWindows(const WindowSearch& search, int rate,
                                                       std::size_t window, std::size_t firstBegin,
                                                       std::size_t lastBegin,
                                                       std::size_t otherLength) {
    const long length = static_cast<long>(otherLength);
    const long first =
        std::clamp(LookedFor(search, rate, window, firstBegin, otherLength).first, 0L, length);
    const long last =
        std::clamp(LookedFor(search, rate, window, lastBegin, otherLength).second, first, length);
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

// The windows that lie inside the part of `source` held; `other` holds every sample they are
// looked for in.
std::vector<WindowCandidates> CandidatesInPart(const SignalPart& source, const SignalPart& other,
                                               int rate, const WindowSearch& search) {
    std::vector<WindowCandidates> windows;
    if (source.channels.empty() || source.channels.size() != other.channels.size() ||
        source.length == 0 || other.length == 0 || rate <= 0) {
        return windows;
    }
    const std::size_t sourceLength = source.length;
    const std::size_t otherLength = other.length;
    const auto [window, step] = WindowsOf(search, rate, sourceLength);
    const auto lagSamples = [&](double seconds) { return std::lround(seconds * rate); };
    // The part of `other` a window is matched in is at most the window and the lags searched
    // long, and at most `other` and half a window either side of it; every lag searched reads the
    // window inside that part, so a transform as long as the part correlates without wrapping
    // around, and whitening weighs no more bins than it needs. A search over lags farther than
    // `other` reaches (minutes either way in a short clip) costs only what `other` holds.
    const std::size_t part =
        std::min(
            window + static_cast<std::size_t>(lagSamples(search.highestLag - search.lowestLag)),
            otherLength + window) +
        2;
    Transforms transforms(FastTransformSize(part));
    std::complex<double>* const cross = transforms.cross();
    const std::size_t bins = transforms.bins();
    const std::size_t exclusion = static_cast<std::size_t>(std::lround(search.exclusion * rate));
    long cachedFirst = 0, cachedLast = -1;
    std::vector<std::vector<std::complex<double>>> otherSpectra;
    std::vector<Peak> maxima;

    // The windows that lie in the part of the source held.
    const std::size_t heldEnd = source.start + source.channels[0].size();
    for (std::size_t begin = (source.start + step - 1) / step * step;
         begin + window <= std::min(sourceLength, heldEnd); begin += step) {
        WindowCandidates& candidates = windows.emplace_back();
        const double middle = middleOf(begin, window, rate);
        const auto [first, last] = LookedFor(search, rate, window, begin, otherLength);
        const double quiet = search.quietest * static_cast<double>(window * source.channels.size());
        if (last - first < static_cast<long>(window) ||
            windowEnergy(source, begin, window) <= quiet) {
            continue;
        }
        // A search over all of `other` reads the same part of it for every window.
        const bool sameAsBefore = first == cachedFirst && last == cachedLast;
        if (!sameAsBefore) {
            cachedFirst = first;
            cachedLast = last;
            otherSpectra.assign(other.channels.size() > kCachedChannels ? 0 : other.channels.size(),
                                {});
        }
        std::fill(cross, cross + bins, 0.0);
        for (std::size_t c = 0; c < source.channels.size(); ++c) {
            const fftw_complex* s =
                transforms.forward(source.channels[c], static_cast<long>(source.start),
                                   static_cast<long>(begin), static_cast<long>(begin + window));
            const auto sourceBin = [s](std::size_t i) {
                return std::conj(std::complex<double>(s[i][0], s[i][1]));
            };
            if (c < otherSpectra.size() && !otherSpectra[c].empty()) {
                for (std::size_t i = 0; i < bins; ++i) {
                    cross[i] += otherSpectra[c][i] * sourceBin(i);
                }
                continue;
            }
            const fftw_complex* o = transforms.forwardOther(
                other.channels[c], static_cast<long>(other.start), first, last);
            if (c < otherSpectra.size()) {
                otherSpectra[c].resize(bins);
                for (std::size_t i = 0; i < bins; ++i) {
                    otherSpectra[c][i] = {o[i][0], o[i][1]};
                }
            }
            for (std::size_t i = 0; i < bins; ++i) {
                cross[i] += std::complex<double>(o[i][0], o[i][1]) * sourceBin(i);
            }
        }
        if (search.whiten) {
            for (std::complex<double>& value : std::span(cross, bins)) {
                // Without std::abs's guard against overflow, which these sums never come near.
                const double magnitude = std::sqrt(std::norm(value));
                value = magnitude > 1e-12 ? value / magnitude : 0.0;
            }
        }
        // Element k: the window against `other` from first + k.
        const double* correlation = transforms.inverse();
        const std::size_t valid = static_cast<std::size_t>(last - first) - window + 1;
        std::vector<Peak> peaks =
            highestPeaks(correlation, valid, search.candidates + 1, exclusion, maxima);
        if (search.leastClarity > 0 && peaks.size() > 1 && peaks[0].height > 0 &&
            1 - std::max(0.0, peaks[1].height) / peaks[0].height < search.leastClarity) {
            continue;
        }
        peaks.resize(std::min(peaks.size(), static_cast<std::size_t>(search.candidates)));
        for (const Peak& peak : peaks) {
            const long at = first + static_cast<long>(peak.at);
            const double weight = coefficient(source, other, begin, at, window);
            if (weight > 0) {
                const double lag =
                    (static_cast<double>(first) + refined(correlation, valid, peak.at) -
                     static_cast<double>(begin)) /
                    rate;
                candidates.push_back({middle, lag, weight});
            }
        }
    }
    return windows;
}

}  // namespace

std::vector<WindowCandidates> WindowLagCandidates(const Channels& source, const Channels& other,
                                                  int rate, const WindowSearch& search) {
    if (source.empty() || other.empty()) {
        return {};
    }
    return CandidatesInPart(SignalPart{source, 0, source[0].size()},
                            SignalPart{other, 0, other[0].size()}, rate, search);
}

std::vector<WindowCandidates> WindowLagCandidates(std::size_t sourceLength,
                                                  const ReadPart& readSource,
                                                  std::size_t otherLength,
                                                  const ReadPart& readOther, int rate,
                                                  const WindowSearch& search, double heldSeconds) {
    std::vector<WindowCandidates> windows;
    if (sourceLength == 0 || otherLength == 0 || rate <= 0) {
        return windows;
    }
    const auto [window, step] = WindowsOf(search, rate, sourceLength);
    const std::size_t windowsHeld =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(heldSeconds * rate)) / step);
    for (std::size_t begin = 0; begin + window <= sourceLength; begin += windowsHeld * step) {
        const std::size_t lastBegin =
            std::min(begin + (windowsHeld - 1) * step, (sourceLength - window) / step * step);
        const auto [otherFrom, otherTo] =
            OtherSpanOfWindows(search, rate, window, begin, lastBegin, otherLength);
        const Channels sourceHeld = readSource(begin, lastBegin + window);
        const Channels otherHeld = readOther(otherFrom, otherTo);
        std::vector<WindowCandidates> found =
            CandidatesInPart(SignalPart{sourceHeld, begin, sourceLength},
                             SignalPart{otherHeld, otherFrom, otherLength}, rate, search);
        std::move(found.begin(), found.end(), std::back_inserter(windows));
    }
    return windows;
}

ReadPart StretchOf(const std::vector<float>& signal, std::size_t first) {
    return [&signal, first](std::size_t from, std::size_t to) {
        const auto begin = signal.begin() + static_cast<std::ptrdiff_t>(first);
        return Channels{std::vector<float>(begin + static_cast<std::ptrdiff_t>(from),
                                           begin + static_cast<std::ptrdiff_t>(to))};
    };
}

namespace {

// Where sample t of a signal `signalLength` long read along `line` falls: the sample below, and
// how far on towards the next; nothing where the two lie outside the signal.
std::optional<std::pair<std::size_t, double>> placeAlong(std::size_t t, std::size_t signalLength,
                                                         int rate, const LagLine& line) {
    const double time = static_cast<double>(t) / rate;
    const double at = (time + line.at(time)) * rate;
    const double below = std::floor(at);
    if (below < 0 || below + 1 >= static_cast<double>(signalLength)) {
        return std::nullopt;
    }
    return std::pair{static_cast<std::size_t>(below), at - below};
}

float between(const std::vector<float>& held, std::size_t i, double fraction) {
    return static_cast<float>(held[i] * (1 - fraction) + held[i + 1] * fraction);
}

}  // namespace

ReadPart AlongLineParts(const std::vector<float>& signal, int rate, const LagLine& line) {
    return [&signal, rate, line](std::size_t from, std::size_t to) {
        std::vector<float> part(to - from, 0.0f);
        for (std::size_t t = from; t < to; ++t) {
            if (const auto place = placeAlong(t, signal.size(), rate, line)) {
                part[t - from] = between(signal, place->first, place->second);
            }
        }
        return Channels{std::move(part)};
    };
}

std::vector<float> AlongLine(const std::vector<float>& signal, int rate, const LagLine& line,
                             std::size_t length) {
    return std::move(AlongLineParts(signal, rate, line)(0, length)[0]);
}

LineReading ReadingAlongLine(std::size_t signalLength, int rate, const LagLine& line,
                             std::size_t from, std::size_t length) {
    LineReading reading;
    reading.below.assign(length, -1);
    reading.fraction.assign(length, 0.0);
    reading.first = signalLength;
    for (std::size_t t = from; t < from + length; ++t) {
        if (const auto place = placeAlong(t, signalLength, rate, line)) {
            reading.below[t - from] = static_cast<std::ptrdiff_t>(place->first);
            reading.fraction[t - from] = place->second;
            reading.first = std::min(reading.first, place->first);
            reading.last = std::max(reading.last, place->first + 2);
        }
    }
    reading.first = std::min(reading.first, reading.last);
    return reading;
}

std::vector<float> ReadAlong(const std::vector<float>& held, std::size_t heldStart,
                             const LineReading& reading) {
    std::vector<float> result(reading.below.size(), 0.0f);
    for (std::size_t t = 0; t < result.size(); ++t) {
        if (reading.below[t] >= 0) {
            result[t] = between(held, static_cast<std::size_t>(reading.below[t]) - heldStart,
                                reading.fraction[t]);
        }
    }
    return result;
}

}  // namespace orvanta
