#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "measure/correlation.h"

namespace orvanta::testing {

// How late `sound` (mono at `rate`, from the output's time 0) plays the clean sound around output
// time `at`, where it should hold the clean sound at start + speed * t: GCC-PHAT of the 2 s from
// `at` against the clean sound read along that line, within 30 ms either way. Seconds; for the
// tests and benchmarks that link the measuring library.
inline double PlacementError(const std::vector<float>& sound, const std::vector<float>& clean,
                             int rate, double start, double speed, double at) {
    const int margin = 30 * rate / 1000;
    std::vector<double> own(2 * static_cast<std::size_t>(rate));
    const std::size_t first = static_cast<std::size_t>(at * rate);
    for (std::size_t i = 0; i < own.size(); ++i) {
        own[i] = first + i < sound.size() ? sound[first + i] : 0.0;
    }
    std::vector<double> theirs(own.size() + 2 * static_cast<std::size_t>(margin));
    for (std::size_t j = 0; j < theirs.size(); ++j) {
        const double t = at + (static_cast<double>(j) - margin) / rate;
        const double position = (start + speed * t) * rate;
        const std::size_t below = static_cast<std::size_t>(std::max(0.0, position));
        const double part = position - static_cast<double>(below);
        theirs[j] =
            below + 1 < clean.size() ? clean[below] * (1 - part) + clean[below + 1] * part : 0.0;
    }
    const std::vector<double> correlation = CrossCorrelation(theirs, own, 2 * margin, true);
    const std::vector<double> ahead(correlation.begin() + 2 * margin,
                                    correlation.begin() + 4 * margin + 1);
    // own[t] meets theirs[t + k]: k = margin when in place; a larger k, a sound heard early.
    return -FindPeak(ahead, margin, 2).lag / rate;
}

}  // namespace orvanta::testing
