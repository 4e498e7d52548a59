#include "measure/correlation.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

#include "measure/fft_plans.h"

namespace orvanta {

namespace {

std::size_t fftSize(std::size_t atLeast) {
    std::size_t size = 1;
    while (size < atLeast) {
        size *= 2;
    }
    return size;
}

// The spectrum of `signal`, zero-padded to `size`.
FftwBuffer<fftw_complex> spectrum(const std::vector<double>& signal, std::size_t size) {
    FftwBuffer<double> padded(fftw_alloc_real(size));
    FftwBuffer<fftw_complex> result(fftw_alloc_complex(size / 2 + 1));
    std::fill(padded.get(), padded.get() + size, 0.0);
    std::copy(signal.begin(), signal.end(), padded.get());
    fftw_execute_dft_r2c(ForwardPlan(size), padded.get(), result.get());
    return result;
}

}  // namespace

std::vector<double> CrossCorrelation(const std::vector<double>& later,
                                     const std::vector<double>& earlier, int maxLag, bool whiten) {
    return CrossCorrelator(earlier, later.size(), maxLag, whiten).against(later);
}

CrossCorrelator::CrossCorrelator(const std::vector<double>& earlier, std::size_t laterLength,
                                 int maxLag, bool whiten)
    : maxLag_(maxLag), whiten_(whiten) {
    if (laterLength == 0 || earlier.empty() || maxLag < 0) {
        return;
    }
    // Padding the longer signal by the lag keeps the lags asked for from wrapping: sample t + k
    // of the later signal, for k down to -maxLag and t up to the end of either, lands in the
    // padding, never on the other end.
    size_ = fftSize(std::max(laterLength, earlier.size()) + static_cast<std::size_t>(maxLag));
    const FftwBuffer<fftw_complex> transformed = spectrum(earlier, size_);
    for (std::size_t i = 0; i < size_ / 2 + 1; ++i) {
        earlier_.emplace_back(transformed[i][0], transformed[i][1]);
    }
}

std::vector<double> CrossCorrelator::against(const std::vector<double>& later) const {
    std::vector<double> correlation(static_cast<std::size_t>(std::max(0, 2 * maxLag_ + 1)), 0.0);
    if (size_ == 0 || later.empty()) {
        return correlation;
    }
    FftwBuffer<fftw_complex> product = spectrum(later, size_);
    for (std::size_t i = 0; i < size_ / 2 + 1; ++i) {
        // later * conj(earlier): its inverse holds sum later[t + k] * earlier[t] at k.
        std::complex<double> cross =
            std::complex<double>(product[i][0], product[i][1]) * std::conj(earlier_[i]);
        if (whiten_) {
            // Not std::abs: its guard against overflow (hypot) is slow, and these cannot overflow.
            const double magnitude = std::sqrt(std::norm(cross));
            cross = magnitude > 1e-12 ? cross / magnitude : 0.0;
        }
        product[i][0] = cross.real();
        product[i][1] = cross.imag();
    }
    FftwBuffer<double> circular(fftw_alloc_real(size_));
    fftw_execute_dft_c2r(InversePlan(size_), product.get(), circular.get());
    for (int lag = -maxLag_; lag <= maxLag_; ++lag) {
        const std::size_t at =
            lag >= 0 ? static_cast<std::size_t>(lag) : size_ - static_cast<std::size_t>(-lag);
        correlation[static_cast<std::size_t>(lag + maxLag_)] =
            circular[at] / static_cast<double>(size_);
    }
    return correlation;
}

CorrelationPeak FindPeak(const std::vector<double>& correlation, int maxLag, int exclusion) {
    CorrelationPeak peak;
    if (correlation.empty()) {
        return peak;
    }
    const auto top = std::max_element(correlation.begin(), correlation.end());
    const std::size_t at = static_cast<std::size_t>(top - correlation.begin());
    peak.height = *top;
    peak.lag = static_cast<double>(at) - maxLag;
    if (at > 0 && at + 1 < correlation.size()) {
        const double left = correlation[at - 1];
        const double right = correlation[at + 1];
        const double bend = left - 2 * peak.height + right;
        if (bend < 0) {
            peak.lag += std::clamp(0.5 * (left - right) / bend, -0.5, 0.5);
        }
    }
    peak.runnerUp = 0;
    for (std::size_t i = 0; i < correlation.size(); ++i) {
        const long distance = static_cast<long>(i) - static_cast<long>(at);
        if (std::abs(distance) > exclusion) {
            peak.runnerUp = std::max(peak.runnerUp, correlation[i]);
        }
    }
    return peak;
}

}  // namespace orvanta
