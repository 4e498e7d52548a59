#include "measure/suggestion.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "measure/correlation.h"
#include "measure/envelopes.h"
#include "media/number_text.h"
#include "playback/playback_rules.h"

namespace orvanta {

namespace {

// A sharp sound: its energy rises by this many decibels within 10 ms. A sharp picture change: its
// pixels brighten by this much on average, of 255.
constexpr double kSoundRise = 12;
constexpr double kPictureRise = 12;
constexpr double kMomentGap = 0.25;  // seconds between two moments of one kind
constexpr std::size_t kFewestMoments = 4;
constexpr double kLongestOffset = 10;  // seconds either way
// The correlation's peak must stand this clearly above any other one 0.15 s or more away.
constexpr double kLeastClarity = 0.35;
constexpr int kPeakExclusion = 15;
// Of the rarer kind of moment, at least this share must find its partner.
constexpr double kLeastMatchedShare = 0.6;
constexpr double kWindowSeconds = 10;
// Drifts searched from the video alone: up to 5 % either way (25 fps against 23.976 is 4.3 %).
constexpr double kLargestDrift = 5;
constexpr double kFinestDriftStep = 0.02;
constexpr double kCoarsestDriftStep = 0.25;

Suggestion refusal(std::string reason, bool againstCopy = false) {
    Suggestion suggestion;
    suggestion.reason = std::move(reason);
    suggestion.againstCopy = againstCopy;
    return suggestion;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A straight line y = start + slope * x through points, by least squares.
struct Line {
    double start = 0;
    double slope = 0;
    double at(double x) const { return start + slope * x; }
};

Line fitLine(const std::vector<double>& xs, const std::vector<double>& ys) {
    const double n = static_cast<double>(xs.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
        sxx += xs[i] * xs[i];
        sxy += xs[i] * ys[i];
    }
    const double spread = n * sxx - sx * sx;
    if (xs.size() < 2 || spread <= 0) {
        return {ys.empty() ? 0 : median(ys), 0};
    }
    const double slope = (n * sxy - sx * sy) / spread;
    return {(sy - slope * sx) / n, slope};
}

// The offset at each x: a line when the points drift by more than a frame over their span, else
// their median as a level line.
Line offsetLine(const std::vector<double>& xs, const std::vector<double>& ys, double frame) {
    const Line line = fitLine(xs, ys);
    const auto [first, last] = std::minmax_element(xs.begin(), xs.end());
    if (std::abs(line.slope) * (*last - *first) > frame) {
        return line;
    }
    return {median(ys), 0};
}

// Each picture moment with the nearest sound moment within `reach` of where `guess` expects it,
// each sound moment used once: the pictures' times and the sounds' offsets from them.
void matchMoments(const std::vector<double>& pictures, const std::vector<double>& sounds,
                  const Line& guess, double reach, std::vector<double>& times,
                  std::vector<double>& offsets) {
    times.clear();
    offsets.clear();
    std::vector<bool> taken(sounds.size(), false);
    for (const double picture : pictures) {
        const double expected = picture + guess.at(picture);
        std::optional<std::size_t> nearest;
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            const double distance = std::abs(sounds[i] - expected);
            if (!taken[i] && distance <= reach &&
                (!nearest || distance < std::abs(sounds[*nearest] - expected))) {
                nearest = i;
            }
        }
        if (nearest) {
            taken[*nearest] = true;
            times.push_back(picture);
            offsets.push_back(sounds[*nearest] - picture);
        }
    }
}

// The moments as a train of short triangles, so that moments a sample apart still meet.
std::vector<double> train(const std::vector<double>& times, std::size_t length) {
    std::vector<double> samples(length, 0.0);
    for (const double time : times) {
        const long at = std::lround(time * kEnvelopeRate);
        for (long d = -1; d <= 1; ++d) {
            if (at + d >= 0 && at + d < static_cast<long>(length)) {
                samples[static_cast<std::size_t>(at + d)] += d == 0 ? 1.0 : 0.5;
            }
        }
    }
    return samples;
}

// Where the trains of sound and picture moments line up best, and under which drift: the sound's
// times are undone by each drift searched, from 0 outwards.
struct Alignment {
    CorrelationPeak peak;
    double drift = 0;  // a share: 0.041 for 4.1 %
};

Alignment alignTrains(const std::vector<double>& sounds, const std::vector<double>& pictures,
                      std::size_t length) {
    const double seconds = static_cast<double>(length) / kEnvelopeRate;
    const int maxLag = static_cast<int>(std::min(kLongestOffset, seconds / 2) * kEnvelopeRate);
    const CrossCorrelator againstPictures(train(pictures, length), length, maxLag);
    // Steps fine enough that the next one is at most 0.05 s off at the end of the file.
    const double step = std::clamp(10 / seconds, kFinestDriftStep, kCoarsestDriftStep);
    Alignment best;
    for (double percent = 0; percent <= kLargestDrift + step / 2; percent += step) {
        for (const double candidate : {percent, -percent}) {
            std::vector<double> undrifted;
            for (const double sound : sounds) {
                undrifted.push_back(sound / (1 + candidate / 100));
            }
            const CorrelationPeak peak =
                FindPeak(againstPictures.against(train(undrifted, length)), maxLag, kPeakExclusion);
            if (peak.height > best.peak.height) {
                best = {peak, candidate / 100};
            }
            if (percent == 0) {
                break;
            }
        }
    }
    return best;
}

double roundedTo(double value, double unit) {
    return std::round(value / unit) * unit;
}

Suggestion found(double soundLate, double confidence, int events, double driftPercent,
                 bool againstCopy) {
    Suggestion suggestion;
    suggestion.found = true;
    suggestion.soundLate = soundLate;
    suggestion.confidence = std::clamp(roundedTo(confidence, 0.01), 0.0, 1.0);
    suggestion.events = events;
    suggestion.driftPercent = roundedTo(driftPercent, 0.001);
    suggestion.againstCopy = againstCopy;
    return suggestion;
}

}  // namespace

Suggestion SuggestFromItself(const MeasuredTracks& source) {
    const std::vector<double> sounds = SharpMoments(source.soundOnsets, kSoundRise, kMomentGap);
    const std::vector<double> pictures =
        SharpMoments(source.pictureChanges, kPictureRise, kMomentGap);
    if (sounds.size() < kFewestMoments || pictures.size() < kFewestMoments) {
        return refusal(kNoClearMomentsText);
    }

    const Alignment coarse = alignTrains(
        sounds, pictures, std::max(source.soundOnsets.size(), source.pictureChanges.size()));
    if (coarse.peak.clarity() < kLeastClarity) {
        return refusal(kNoClearMomentsText);
    }

    // The fine one: each picture moment with its own sound moment near the offset found so far,
    // a line once there are pairs, so that a drift is followed along the file.
    std::vector<double> exactSounds;
    for (const double sound : sounds) {
        exactSounds.push_back(ExactSoundOnset(source.sound, source.sampleRate, sound));
    }
    const double reach = std::max(0.1, 2 * source.frameSeconds);
    // Under the drift the sound's times shrank by 1 + drift, and its lateness with them.
    Line guess{coarse.peak.lag / kEnvelopeRate * (1 + coarse.drift), coarse.drift};
    std::vector<double> times;
    std::vector<double> offsets;
    for (int round = 0; round < 4; ++round) {
        matchMoments(pictures, exactSounds, guess, reach, times, offsets);
        if (times.size() < 2) {
            break;
        }
        guess = fitLine(times, offsets);
    }
    const double rarer = static_cast<double>(std::min(sounds.size(), pictures.size()));
    const double matchedShare = static_cast<double>(times.size()) / rarer;
    if (times.size() < kFewestMoments || matchedShare < kLeastMatchedShare) {
        return refusal(kNoClearMomentsText);
    }

    const double frame = source.frameSeconds;
    const Line line = offsetLine(times, offsets, frame);
    int agreeing = 0;
    std::vector<double> firstHalf;
    std::vector<double> secondHalf;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double miss = offsets[i] - line.at(times[i]);
        agreeing += std::abs(miss) <= frame / 2 ? 1 : 0;
        (i < times.size() / 2 ? firstHalf : secondHalf).push_back(miss);
    }
    // Independent stretches of the file must tell the same within a frame.
    if (firstHalf.size() < 2 || secondHalf.size() < 2 || std::abs(median(firstHalf)) > frame ||
        std::abs(median(secondHalf)) > frame) {
        return refusal(kNoClearMomentsText);
    }
    const double agreeingShare = static_cast<double>(agreeing) / static_cast<double>(times.size());
    if (agreeingShare < kLeastMatchedShare) {
        return refusal(kNoClearMomentsText);
    }
    return found(line.start, coarse.peak.clarity() * std::min(1.0, matchedShare) * agreeingShare,
                 agreeing, line.slope * 100, false);
}

namespace {

struct WindowLag {
    double time;  // the middle of the source's window, seconds
    double lag;   // the source runs this many seconds behind the copy there
    double clarity;
};

// `source` in windows of 10 s, each found in `copy` up to kLongestOffset either way.
std::vector<WindowLag> windowLags(const std::vector<double>& source,
                                  const std::vector<double>& copy, int rate, bool whiten) {
    const std::size_t window = static_cast<std::size_t>(kWindowSeconds * rate);
    const std::size_t search = static_cast<std::size_t>(kLongestOffset * rate);
    std::vector<WindowLag> lags;
    for (std::size_t begin = 0; begin < source.size(); begin += window) {
        const std::size_t end = std::min(source.size(), begin + window);
        if (end - begin < window / 2 && begin > 0) {
            break;  // a short tail says little
        }
        const std::size_t copyBegin = begin > search ? begin - search : 0;
        const std::size_t copyEnd = std::min(copy.size(), end + search);
        if (copyBegin >= copyEnd) {
            break;
        }
        const std::vector<double> part(source.begin() + static_cast<long>(begin),
                                       source.begin() + static_cast<long>(end));
        const std::vector<double> copyPart(copy.begin() + static_cast<long>(copyBegin),
                                           copy.begin() + static_cast<long>(copyEnd));
        // Lags of the part against copyPart: k means part[t] ~ copyPart[t - k]... so the source
        // runs (begin - copyBegin) - k behind; search every lag the two lengths allow.
        const int maxLag = static_cast<int>(copyPart.size());
        const CorrelationPeak peak =
            FindPeak(CrossCorrelation(copyPart, part, maxLag, whiten), maxLag,
                     std::max(1, rate * kPeakExclusion / kEnvelopeRate));
        const double lag =
            (static_cast<double>(begin) - static_cast<double>(copyBegin) - peak.lag) / rate;
        lags.push_back({(static_cast<double>(begin + end) / 2) / rate, lag, peak.clarity()});
    }
    return lags;
}

// The source's lag behind the copy along the file, from the windows that found themselves
// clearly and agree with the others within `frame`.
struct LagLine {
    Line line;
    int agreeing = 0;
    int windows = 0;
    double clarity = 0;
};

std::optional<LagLine> lagLine(const std::vector<WindowLag>& lags, double frame) {
    std::vector<double> clearTimes, clearLags, clarities;
    for (const WindowLag& lag : lags) {
        if (lag.clarity >= kLeastClarity) {
            clearTimes.push_back(lag.time);
            clearLags.push_back(lag.lag);
            clarities.push_back(lag.clarity);
        }
    }
    if (clearLags.empty() || clearLags.size() * 2 < lags.size()) {
        return std::nullopt;
    }
    // Windows far from the others found something else; the line goes through the rest.
    const double middle = median(clearLags);
    std::vector<double> times, values;
    for (std::size_t i = 0; i < clearLags.size(); ++i) {
        if (std::abs(clearLags[i] - middle) <= 0.5) {
            times.push_back(clearTimes[i]);
            values.push_back(clearLags[i]);
        }
    }
    LagLine result;
    result.line = offsetLine(times, values, frame);
    result.windows = static_cast<int>(lags.size());
    result.clarity = median(clarities);
    for (std::size_t i = 0; i < times.size(); ++i) {
        result.agreeing += std::abs(values[i] - result.line.at(times[i])) <= frame / 2 ? 1 : 0;
    }
    return result;
}

std::vector<double> widened(const std::vector<float>& samples) {
    return std::vector<double>(samples.begin(), samples.end());
}

// The envelope less its usual level, so that steady noise weighs nothing.
std::vector<double> aboveUsual(const std::vector<double>& envelope) {
    if (envelope.empty()) {
        return {};
    }
    const double usual = median(envelope);
    std::vector<double> result;
    for (const double value : envelope) {
        result.push_back(std::max(0.0, value - usual));
    }
    return result;
}

}  // namespace

Suggestion SuggestAgainstCopy(const MeasuredTracks& source, const MeasuredTracks& copy) {
    constexpr char kNoMatch[] =
        "The copy cannot be lined up with this video: its sound or its picture does not match. "
        "Use Play to judge by eye.";
    if (source.sound.empty() || copy.sound.empty() || source.sampleRate != copy.sampleRate) {
        return refusal(kNoMatch, true);
    }
    const double frame = source.frameSeconds;
    const std::optional<LagLine> sound = lagLine(
        windowLags(widened(source.sound), widened(copy.sound), source.sampleRate, true), frame);
    const std::optional<LagLine> picture =
        lagLine(windowLags(aboveUsual(source.pictureChanges), aboveUsual(copy.pictureChanges),
                           kEnvelopeRate, false),
                frame);
    if (!sound || !picture) {
        return refusal(kNoMatch, true);
    }
    const double agreeingShare =
        static_cast<double>(sound->agreeing) / static_cast<double>(sound->windows);
    if (agreeingShare < kLeastMatchedShare) {
        return refusal(kNoMatch, true);
    }
    return found(sound->line.start - picture->line.start,
                 std::min(sound->clarity, picture->clarity) * agreeingShare, sound->agreeing,
                 (sound->line.slope - picture->line.slope) * 100, true);
}

double DriftTempoPercent(double driftPercent) {
    return 100 * (1 + driftPercent / 100);
}

CorrectionSettings SettingsForSuggestion(const Suggestion& suggestion, bool stretch,
                                         bool wholePercents) {
    CorrectionSettings settings;
    double shift = -suggestion.soundLate;  // the sound moves against its lateness
    if (stretch) {
        const double tempo = DriftTempoPercent(suggestion.driftPercent);
        settings.tempoPercent =
            ClampedPercent(wholePercents ? std::round(tempo) : roundedTo(tempo, 0.001));
        // The job delays the sound after its tempo, and the picture before: at the new tempo
        // the lateness at the start shrinks with the sound.
        shift = shift * 100 / settings.tempoPercent;
    }
    ApplySoundShift(roundedTo(shift, 0.01), settings);
    return settings;
}

std::string SuggestionWords(const Suggestion& suggestion) {
    if (!suggestion.found) {
        return suggestion.reason;
    }
    const double late = std::abs(suggestion.soundLate);
    std::string words;
    if (std::lround(late * 100) == 0) {
        words = "Sound and picture are in step";
    } else {
        CorrectionSettings shown;
        ApplySoundShift(roundedTo(late, 0.01), shown);
        words = "The sound comes " + shown.selectedDelayText() + " s too " +
                (suggestion.soundLate > 0 ? "late" : "early");
    }
    const char* level = suggestion.confidence >= 0.75  ? "high"
                        : suggestion.confidence >= 0.5 ? "medium"
                                                       : "low";
    const bool one = suggestion.events == 1;
    const char* agreeing = suggestion.againstCopy
                               ? (one ? " stretch of 10 s agrees" : " stretches of 10 s agree")
                               : (one ? " moment agrees" : " moments agree");
    words +=
        std::string("; confidence ") + level + ", " + std::to_string(suggestion.events) + agreeing;
    if (std::abs(suggestion.driftPercent) >= 0.001) {
        words += std::string("; the sound falls ") +
                 (suggestion.driftPercent > 0 ? "further behind" : "further ahead") + " by " +
                 WriteDecimal(std::abs(suggestion.driftPercent)) + " % of the time gone by";
    }
    return words;
}

}  // namespace orvanta
