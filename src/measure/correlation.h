#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <vector>

namespace orvanta {

// The cross-correlation of two signals sampled alike, for lags -maxLag..maxLag: element
// maxLag + k is the sum over t of later[t + k] * earlier[t], so a peak at k > 0 says `later`
// runs k samples behind `earlier`. Computed with FFTW. With `whiten`, each frequency is weighted
// to unit size first (GCC-PHAT): the peak stays sharp whatever the signals' spectra.
std::vector<double> CrossCorrelation(const std::vector<double>& later,
                                     const std::vector<double>& earlier, int maxLag,
                                     bool whiten = false);

// The same against one `earlier` signal many times: its spectrum is taken once. Each `later`
// signal is at most `laterLength` samples long.
class CrossCorrelator {
public:
    CrossCorrelator(const std::vector<double>& earlier, std::size_t laterLength, int maxLag,
                    bool whiten = false);
    std::vector<double> against(const std::vector<double>& later) const;

private:
    std::size_t size_ = 0;  // of the transforms; 0 when there is nothing to correlate
    int maxLag_;
    bool whiten_;
    std::vector<std::complex<double>> earlier_;  // the earlier signal's spectrum
};

// The strongest peak of a correlation and how clearly it stands out.
struct CorrelationPeak {
    double lag = 0;         // in samples, between samples by the parabola through the top three
    double height = 0;      // the peak's value
    double runnerUp = 0;    // the highest value outside `exclusion` samples either side of it
    double clarity() const  // 0 when another peak is as high, towards 1 when none is near
    {
        return height > 0 ? 1 - std::max(0.0, runnerUp) / height : 0;
    }
};

// The peak of CrossCorrelation's result (its index counted from -maxLag).
CorrelationPeak FindPeak(const std::vector<double>& correlation, int maxLag, int exclusion);

}  // namespace orvanta
