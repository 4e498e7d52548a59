#include "measure/sound_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "measure/correlation.h"

namespace orvanta {

namespace {

// The coarse search: loudness contours, a stretch of the reference at a time against the whole
// other sound.
constexpr int kContourRate = 100;         // contour values a second
constexpr double kStretchSeconds = 20;    // long enough to be unique, short enough for drift
constexpr int kMostStretches = 48;        // spread evenly over the reference
constexpr int kCandidatesPerStretch = 3;  // a repeat may outscore the true place
constexpr double kLeastStretchScore = 0.15;
constexpr double kCoarseTolerance = 0.04;  // seconds off the line a stretch may lie

// The fine search: GCC-PHAT of short windows of the sounds themselves.
constexpr double kWindowSeconds = 3.75;  // at 8 kHz with the first margin, one 64k transform
constexpr int kMostFirstWindows = 40;    // enough to correct the coarse line
constexpr int kMostWindows = 120;
constexpr double kFirstMargin = 0.06;    // seconds either side of the coarse line
constexpr double kSecondMargin = 0.012;  // either side of the first fine line
constexpr double kFineTolerance = 0.0015;
constexpr double kLeastClarity = 0.25;  // below it a window's lag is unclear and does not vote
constexpr double kQuietShare = 0.1;     // of the median window's loudness: too quiet to vote

struct Line {
    double offset = 0;  // y at x = 0
    double slope = 1;
    double at(double x) const { return offset + slope * x; }
};

// One vote for where the line runs. Points of one group (a stretch, a window) vote once.
struct Point {
    double x = 0;
    double y = 0;
    double weight = 1;
    int group = 0;
};

struct Consensus {
    Line line;
    std::vector<std::size_t> agreeing;  // indices of the points on the line, one per group
};

// The points within `tolerance` of `line`: of each group the nearest one.
std::vector<std::size_t> pointsOnLine(const std::vector<Point>& points, const Line& line,
                                      double tolerance, int groups) {
    std::vector<std::optional<std::size_t>> nearest(static_cast<std::size_t>(groups));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double distance = std::abs(points[i].y - line.at(points[i].x));
        auto& best = nearest[static_cast<std::size_t>(points[i].group)];
        if (distance <= tolerance &&
            (!best || distance < std::abs(points[*best].y - line.at(points[*best].x)))) {
            best = i;
        }
    }
    std::vector<std::size_t> result;
    for (const auto& index : nearest) {
        if (index) {
            result.push_back(*index);
        }
    }
    return result;
}

double weightOf(const std::vector<Point>& points, const std::vector<std::size_t>& chosen) {
    double sum = 0;
    for (const std::size_t i : chosen) {
        sum += points[i].weight;
    }
    return sum;
}

// The weighted least-squares line through the chosen points, its slope held within
// [lowSlope, highSlope]; `fallback`'s slope where the points span no width.
Line fittedLine(const std::vector<Point>& points, const std::vector<std::size_t>& chosen,
                const Line& fallback, double lowSlope, double highSlope) {
    double total = 0, meanX = 0, meanY = 0;
    for (const std::size_t i : chosen) {
        total += points[i].weight;
        meanX += points[i].weight * points[i].x;
        meanY += points[i].weight * points[i].y;
    }
    if (total <= 0) {
        return fallback;
    }
    meanX /= total;
    meanY /= total;
    double sxx = 0, sxy = 0;
    for (const std::size_t i : chosen) {
        const double dx = points[i].x - meanX;
        sxx += points[i].weight * dx * dx;
        sxy += points[i].weight * dx * (points[i].y - meanY);
    }
    const double spread = sxx / total;
    double slope = spread > 1 ? sxy / sxx : fallback.slope;  // points within a second: no slope
    slope = std::clamp(slope, lowSlope, highSlope);
    return {meanY - slope * meanX, slope};
}

// The straight line most of the points agree on, with a slope in [lowSlope, highSlope]: tried
// through every point at each of `slopes` and through every two points of different groups,
// kept by the weight of the groups within `tolerance`, then fitted to them.
std::optional<Consensus> consensusLine(const std::vector<Point>& points,
                                       const std::vector<double>& slopes, double lowSlope,
                                       double highSlope, double tolerance) {
    int groups = 0;
    for (const Point& point : points) {
        groups = std::max(groups, point.group + 1);
    }
    std::optional<Line> best;
    double bestWeight = 0;
    const auto consider = [&](const Line& line) {
        const double weight = weightOf(points, pointsOnLine(points, line, tolerance, groups));
        if (weight > bestWeight) {
            bestWeight = weight;
            best = line;
        }
    };
    for (const Point& point : points) {
        for (const double slope : slopes) {
            consider({point.y - slope * point.x, slope});
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const double width = points[j].x - points[i].x;
            if (points[i].group == points[j].group || std::abs(width) < 1) {
                continue;
            }
            const double slope = (points[j].y - points[i].y) / width;
            if (slope >= lowSlope && slope <= highSlope) {
                consider({points[i].y - slope * points[i].x, slope});
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    Consensus consensus{*best, pointsOnLine(points, *best, tolerance, groups)};
    for (int round = 0; round < 3; ++round) {
        const Line fitted = fittedLine(points, consensus.agreeing, *best, lowSlope, highSlope);
        const std::vector<std::size_t> agreeing = pointsOnLine(points, fitted, tolerance, groups);
        if (agreeing.size() < consensus.agreeing.size()) {
            break;
        }
        consensus = {fitted, agreeing};
    }
    return consensus;
}

// The sound's loudness 100 times a second, in decibels, after a band-pass that keeps the middle
// of the speech band (what a poor camera microphone still picks up), floored at the sound's own
// quiet level and less its mean over the surrounding second: what rises and falls, whatever the
// noise floor.
std::vector<double> loudnessContour(const std::vector<float>& samples, int sampleRate) {
    const std::size_t step = static_cast<std::size_t>(sampleRate / kContourRate);
    // x[n] - x[n - d] passes most near sampleRate / (2 d): 2 kHz.
    const std::size_t d = static_cast<std::size_t>(std::max(1L, std::lround(sampleRate / 4000.0)));
    if (step == 0 || samples.size() < step) {
        return {};
    }
    std::vector<double> level(samples.size() / step);
    for (std::size_t n = 0; n < level.size(); ++n) {
        double energy = 0;
        for (std::size_t i = n * step; i < (n + 1) * step; ++i) {
            const double passed = i >= d ? static_cast<double>(samples[i]) - samples[i - d] : 0.0;
            energy += passed * passed;
        }
        level[n] = 10 * std::log10(energy / static_cast<double>(step) + 1e-12);
    }
    std::vector<double> sorted = level;
    const auto quiet = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 5);
    std::nth_element(sorted.begin(), quiet, sorted.end());
    const double floor = *quiet;
    std::vector<double> sums(level.size() + 1, 0.0);
    for (std::size_t n = 0; n < level.size(); ++n) {
        level[n] = std::max(level[n], floor);
        sums[n + 1] = sums[n] + level[n];
    }
    std::vector<double> contour(level.size());
    const std::size_t half = kContourRate / 2;
    for (std::size_t n = 0; n < level.size(); ++n) {
        const std::size_t from = n > half ? n - half : 0;
        const std::size_t to = std::min(level.size(), n + half + 1);
        contour[n] = level[n] - (sums[to] - sums[from]) / static_cast<double>(to - from);
    }
    return contour;
}

// `signal` read `speed` times as fast, by linear interpolation.
std::vector<double> atSpeed(const std::vector<double>& signal, double speed) {
    if (speed == 1) {
        return signal;
    }
    std::vector<double> result(
        static_cast<std::size_t>(static_cast<double>(signal.size()) / speed));
    for (std::size_t i = 0; i < result.size(); ++i) {
        const double at = static_cast<double>(i) * speed;
        const std::size_t below = static_cast<std::size_t>(at);
        const double part = at - static_cast<double>(below);
        const double next = below + 1 < signal.size() ? signal[below + 1] : 0.0;
        result[i] = below < signal.size() ? signal[below] * (1 - part) + next * part : 0.0;
    }
    return result;
}

std::vector<double> squareSums(const std::vector<double>& signal, std::size_t from,
                               std::size_t count) {
    std::vector<double> sums(count + 1, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        sums[i + 1] = sums[i] + signal[from + i] * signal[from + i];
    }
    return sums;
}

// Where stretches of the reference's contour lie in the other's, read at `speed`: for each
// stretch its best few places by normalised correlation, as points (reference time, other
// time) of the stretch's middle, in seconds. A stretch may hang over either end of the other
// sound by up to half its length.
void addStretchPlaces(const std::vector<double>& reference, const std::vector<double>& otherContour,
                      double speed, std::vector<Point>& places) {
    const std::vector<double> other = atSpeed(otherContour, speed);
    const std::size_t length = std::min(
        {static_cast<std::size_t>(kStretchSeconds * kContourRate), reference.size(), other.size()});
    if (length < static_cast<std::size_t>(kContourRate)) {
        return;
    }
    const long stretchLength = static_cast<long>(length);
    const long otherLength = static_cast<long>(other.size());
    const int maxLag = static_cast<int>(other.size());
    const CrossCorrelator correlator(other, length, maxLag);
    const std::vector<double> otherSums = squareSums(other, 0, other.size());
    const std::size_t room = reference.size() - length;
    const std::size_t count =
        std::min<std::size_t>(kMostStretches, room / std::max<std::size_t>(1, length / 2) + 1);
    for (std::size_t s = 0; s < count; ++s) {
        const std::size_t start = count > 1 ? room * s / (count - 1) : 0;
        const std::vector<double> stretch(
            reference.begin() + static_cast<std::ptrdiff_t>(start),
            reference.begin() + static_cast<std::ptrdiff_t>(start + length));
        const std::vector<double> stretchSums = squareSums(stretch, 0, length);
        if (stretchSums.back() < 1e-6 * static_cast<double>(length)) {
            continue;  // flat: silence, or a steady hum
        }
        // Element maxLag + k of the correlation is the sum of stretch[t + k] * other[t]; the
        // stretch placed at p in the other is k = -p.
        const std::vector<double> correlation = correlator.against(stretch);
        const long firstPlace = -stretchLength / 2;
        std::vector<double> score(
            static_cast<std::size_t>(otherLength + stretchLength / 2 + 1 - firstPlace), 0.0);
        for (long p = firstPlace; p < firstPlace + static_cast<long>(score.size()); ++p) {
            const long from = std::max(0L, -p);
            const long to = std::min(stretchLength, otherLength - p);
            if (to - from < stretchLength / 2) {
                continue;
            }
            const double own = stretchSums[static_cast<std::size_t>(to)] -
                               stretchSums[static_cast<std::size_t>(from)];
            const double theirs = otherSums[static_cast<std::size_t>(p + to)] -
                                  otherSums[static_cast<std::size_t>(p + from)];
            if (own > 1e-9 && theirs > 1e-9) {
                score[static_cast<std::size_t>(p - firstPlace)] =
                    correlation[static_cast<std::size_t>(maxLag - p)] / std::sqrt(own * theirs);
            }
        }
        for (int candidate = 0; candidate < kCandidatesPerStretch; ++candidate) {
            const auto top = std::max_element(score.begin(), score.end());
            if (*top < kLeastStretchScore) {
                break;
            }
            const long at = static_cast<long>(top - score.begin());
            const double place = static_cast<double>(at + firstPlace);
            const double middle = static_cast<double>(stretchLength) / 2;
            places.push_back({(static_cast<double>(start) + middle) / kContourRate,
                              (place + middle) * speed / kContourRate, *top, static_cast<int>(s)});
            // The next candidate lies at least a second away.
            const long from = std::max(0L, at - kContourRate);
            const long to = std::min(static_cast<long>(score.size()), at + kContourRate + 1);
            std::fill(score.begin() + from, score.begin() + to, 0.0);
        }
    }
}

struct WindowLags {
    std::vector<Point> clear;  // x: the window's middle in the reference; y: the lag off the line
    int sounding = 0;          // windows where both sounds are loud enough to vote
};

double rootMeanSquare(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    const std::size_t to = std::min(samples.size(), from + count);
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The exact lag of windows along the overlap that `line` predicts (other time = line.at(reference
// time)), each within `margin` seconds: the other sound is read along the line, so drift does
// not smear a window, and the GCC-PHAT peak says how far off the line it lies, in the other's
// seconds.
WindowLags windowLags(const std::vector<float>& reference, const std::vector<float>& other,
                      int sampleRate, const Line& line, double margin, int mostWindows) {
    WindowLags result;
    const double rate = sampleRate;
    const double otherEnd = static_cast<double>(other.size()) / rate;
    double from = std::max(0.0, (0 - line.offset) / line.slope);
    double to = std::min(static_cast<double>(reference.size()) / rate,
                         (otherEnd - line.offset) / line.slope);
    const double window = std::min(kWindowSeconds, to - from);
    if (window < 1) {
        return result;
    }
    const std::size_t count = std::min<std::size_t>(
        static_cast<std::size_t>(mostWindows),
        static_cast<std::size_t>(std::ceil((to - from - window) / (window / 2))) + 1);
    const std::size_t windowSamples = static_cast<std::size_t>(window * rate);
    const int marginSamples = static_cast<int>(std::ceil(margin * rate));
    std::vector<double> starts;
    std::vector<double> ownLoudness, theirLoudness;
    for (std::size_t w = 0; w < count; ++w) {
        const double start =
            count > 1 ? from + (to - from - window) * static_cast<double>(w) / (count - 1) : from;
        starts.push_back(start);
        ownLoudness.push_back(
            rootMeanSquare(reference, static_cast<std::size_t>(start * rate), windowSamples));
        const double theirs = std::max(0.0, line.at(start)) * rate;
        theirLoudness.push_back(
            rootMeanSquare(other, static_cast<std::size_t>(theirs), windowSamples));
    }
    const double ownQuiet = std::max(1e-5, kQuietShare * median(ownLoudness));
    const double theirQuiet = std::max(1e-5, kQuietShare * median(theirLoudness));
    for (std::size_t w = 0; w < count; ++w) {
        if (ownLoudness[w] < ownQuiet || theirLoudness[w] < theirQuiet) {
            continue;
        }
        ++result.sounding;
        const std::size_t first = static_cast<std::size_t>(starts[w] * rate);
        std::vector<double> own(windowSamples);
        for (std::size_t i = 0; i < windowSamples; ++i) {
            own[i] = first + i < reference.size() ? reference[first + i] : 0.0;
        }
        // The other sound along the line, from `margin` before the window to `margin` after.
        std::vector<double> theirs(windowSamples + 2 * static_cast<std::size_t>(marginSamples));
        for (std::size_t j = 0; j < theirs.size(); ++j) {
            const double referenceTime =
                static_cast<double>(first) / rate - margin + static_cast<double>(j) / rate;
            const double at = line.at(referenceTime) * rate;
            if (at < 0 || at + 1 >= static_cast<double>(other.size())) {
                theirs[j] = 0;
                continue;
            }
            const std::size_t below = static_cast<std::size_t>(at);
            const double part = at - static_cast<double>(below);
            theirs[j] = other[below] * (1 - part) + other[below + 1] * part;
        }
        // theirs[t + k] meets own[t] at k = margin + the lag off the line.
        const std::vector<double> correlation =
            CrossCorrelation(theirs, own, 2 * marginSamples, true);
        const std::vector<double> ahead(
            correlation.begin() + 2 * marginSamples,
            correlation.begin() + 4 * static_cast<std::ptrdiff_t>(marginSamples) + 1);
        const CorrelationPeak peak =
            FindPeak(ahead, marginSamples, std::max(2, static_cast<int>(sampleRate / 500)));
        if (peak.height <= 0 || peak.clarity() < kLeastClarity) {
            continue;
        }
        const double middle = starts[w] + static_cast<double>(windowSamples) / rate / 2;
        result.clear.push_back({middle, line.slope * peak.lag / rate, peak.clarity(),
                                static_cast<int>(result.clear.size())});
    }
    return result;
}

SoundAlignment refusal() {
    SoundAlignment alignment;
    alignment.reason = kRecordingLacksSoundText;
    return alignment;
}

// The fine line from windows lying off `line`, and how many agree, or none.
struct FineResult {
    Line line;
    int agreeing = 0;
    int measured = 0;
    int sounding = 0;
};

std::optional<FineResult> refinedLine(const std::vector<float>& reference,
                                      const std::vector<float>& other, int sampleRate,
                                      const Line& line, double margin, double slopeRoom,
                                      int mostWindows) {
    const WindowLags lags = windowLags(reference, other, sampleRate, line, margin, mostWindows);
    const std::optional<Consensus> offLine =
        consensusLine(lags.clear, {0.0}, -slopeRoom, slopeRoom, kFineTolerance);
    if (!offLine) {
        return std::nullopt;
    }
    // other = line.at(x) + off.at(x)
    return FineResult{{line.offset + offLine->line.offset, line.slope + offLine->line.slope},
                      static_cast<int>(offLine->agreeing.size()),
                      static_cast<int>(lags.clear.size()),
                      lags.sounding};
}

}  // namespace

SoundAlignment AlignSounds(const std::vector<float>& reference, const std::vector<float>& other,
                           int sampleRate, const SoundAlignmentOptions& options) {
    if (sampleRate < kContourRate || options.speeds.empty()) {
        return refusal();
    }
    const std::vector<double> ownContour = loudnessContour(reference, sampleRate);
    const std::vector<double> theirContour = loudnessContour(other, sampleRate);
    std::vector<Point> places;
    for (const double speed : options.speeds) {
        addStretchPlaces(ownContour, theirContour, speed, places);
    }
    const auto [lowest, highest] =
        std::minmax_element(options.speeds.begin(), options.speeds.end());
    const double lowSlope = *lowest * (1 - options.largestDrift);
    const double highSlope = *highest * (1 + options.largestDrift);
    const std::optional<Consensus> coarse =
        consensusLine(places, options.speeds, lowSlope, highSlope, kCoarseTolerance);
    if (!coarse) {
        return refusal();
    }
    // A line from fewer than three stretches may have its slope wrong by the whole drift.
    const double referenceSeconds = static_cast<double>(reference.size()) / sampleRate;
    const double firstMargin =
        kFirstMargin +
        (coarse->agreeing.size() < 3 ? options.largestDrift * referenceSeconds : 0.0);
    const std::optional<FineResult> first =
        refinedLine(reference, other, sampleRate, coarse->line, firstMargin, options.largestDrift,
                    kMostFirstWindows);
    if (!first || first->agreeing < 3) {
        return refusal();
    }
    const std::optional<FineResult> second =
        refinedLine(reference, other, sampleRate, first->line, kSecondMargin, options.largestDrift,
                    kMostWindows);
    if (!second) {
        return refusal();
    }
    const int agreeing = second->agreeing;
    if (agreeing < 3 || agreeing < 0.6 * second->measured || agreeing < 0.2 * second->sounding) {
        return refusal();
    }
    SoundAlignment alignment;
    alignment.found = true;
    alignment.offset = second->line.offset;
    alignment.drift = second->line.slope - 1;
    alignment.windowsAgreeing = agreeing;
    alignment.windowsMeasured = second->measured;
    alignment.confidence = static_cast<double>(agreeing) / second->measured *
                           (1 - std::exp(-static_cast<double>(agreeing) / 4));
    return alignment;
}

}  // namespace orvanta
