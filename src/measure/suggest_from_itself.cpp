// From the video alone: its sharp sounds lined up with its sharp picture changes.
#include <algorithm>
#include <cmath>
#include <optional>

#include "measure/correlation.h"
#include "measure/envelopes.h"
#include "measure/picture_cells.h"
#include "measure/suggestion.h"

namespace orvanta {

namespace {

// A sharp sound: its level stands this many decibels above its level just before. A sharp
// picture change: the cells that change most change their level by this much, of 255.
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
// Drifts are searched up to kLargestSoundDrift either way, in steps of these many percent.
constexpr double kFinestDriftStep = 0.02;
constexpr double kCoarsestDriftStep = 0.25;
// Where something turns back in the picture (a bounce, a strike): the cells' change undone by the
// next frame stands this far above what stays, of 255, as MostChangedCells counts its cells. A
// ball a tenth of the picture wide reaches 10 to 30 where it bounces; steady motion and coding
// noise stay at or below 0, and cartoons seldom pass 5 but where a frame flashes.
constexpr double kPictureTurn = 6;
// The most chance there may be that as many moments as agree would agree by accident: moments
// as many as these, spread at random, lined up at every lag and drift searched. Few moments in a
// short clip, or moments so many that any lag finds partners, leave that chance high.
constexpr double kMostChance = 1e-4;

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

// How many of the points lie within half a frame of the line.
int agreeingWith(const Line& line, const std::vector<double>& xs, const std::vector<double>& ys,
                 double frame) {
    int agreeing = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        agreeing += std::abs(ys[i] - line.at(xs[i])) <= frame / 2 ? 1 : 0;
    }
    return agreeing;
}

// The offset at each x: a line when the points drift by more than a frame over their span and
// more of them agree with it than with their median as a level line, else that level line. A line
// fitted through a few moments slopes by chance; it must earn its drift.
Line offsetLine(const std::vector<double>& xs, const std::vector<double>& ys, double frame) {
    const Line line = fitLine(xs, ys);
    const Line level{median(ys), 0};
    const auto [first, last] = std::minmax_element(xs.begin(), xs.end());
    if (std::abs(line.slope) * (*last - *first) > frame &&
        agreeingWith(line, xs, ys, frame) > agreeingWith(level, xs, ys, frame)) {
        return line;
    }
    return level;
}

// The chance that `agreeing` or more of `tried` moments would each find a partner within
// `tolerance` either way among `others` moments strewn at random over `seconds`, at one lag: the
// binomial tail.
double chanceOfAgreeing(int agreeing, int tried, int others, double tolerance, double seconds) {
    const double p = std::min(1.0, others * 2 * tolerance / std::max(seconds, 1e-9));
    if (p >= 1) {
        return 1;
    }
    double tail = 0;
    for (int k = agreeing; k <= tried; ++k) {
        tail +=
            std::exp(std::lgamma(tried + 1.0) - std::lgamma(k + 1.0) -
                     std::lgamma(tried - k + 1.0) + k * std::log(p) + (tried - k) * std::log1p(-p));
    }
    return std::min(1.0, tail);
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
    int driftsSearched = 0;
};

Alignment alignTrains(const std::vector<double>& sounds, const std::vector<double>& pictures,
                      std::size_t length) {
    const double seconds = static_cast<double>(length) / kEnvelopeRate;
    const int maxLag = static_cast<int>(std::min(kLongestOffset, seconds / 2) * kEnvelopeRate);
    const CrossCorrelator againstPictures(train(pictures, length), length, maxLag);
    // Steps fine enough that the next one is at most 0.05 s off at the end of the file.
    const double step = std::clamp(10 / seconds, kFinestDriftStep, kCoarsestDriftStep);
    Alignment best;
    int searched = 0;
    for (double percent = 0; percent <= kLargestSoundDrift * 100 + step / 2; percent += step) {
        for (const double candidate : {percent, -percent}) {
            std::vector<double> undrifted;
            for (const double sound : sounds) {
                undrifted.push_back(sound / (1 + candidate / 100));
            }
            const CorrelationPeak peak =
                FindPeak(againstPictures.against(train(undrifted, length)), maxLag, kPeakExclusion);
            ++searched;
            if (peak.height > best.peak.height) {
                best = {peak, candidate / 100};
            }
            if (percent == 0) {
                break;
            }
        }
    }
    best.driftsSearched = searched;
    return best;
}

// The picture's moments: where something in it turns back, and where it changes most, in time
// order. A change within kMomentGap of a turn is that turn, which tells the frame where the motion
// reverses; the change is largest on the fast frames either side of it.
std::vector<double> pictureMoments(const std::vector<double>& changes,
                                   const std::vector<double>& turns) {
    std::vector<double> moments = turns;
    for (const double change : changes) {
        const bool near = std::any_of(turns.begin(), turns.end(), [&](double turn) {
            return std::abs(change - turn) < kMomentGap;
        });
        if (!near) {
            moments.push_back(change);
        }
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

}  // namespace

Suggestion SuggestFromItself(const MeasuredTracks& source) {
    const std::vector<double> soundOnsets = SoundOnsetsAboveLevel(source.sound, source.sampleRate);
    const Channels cells = source.pictureCells.onGrid();
    const std::vector<double> pictureChanges = MostChangedCells(cells);
    const std::vector<double> sounds = SharpMoments(soundOnsets, kSoundRise, kMomentGap);
    const std::vector<double> pictures = pictureMoments(
        SharpMoments(pictureChanges, kPictureRise, kMomentGap),
        SharpMoments(PictureTurns(cells, source.frameSeconds), kPictureTurn, kMomentGap));
    if (sounds.size() < kFewestMoments || pictures.size() < kFewestMoments) {
        return RefusedSuggestion(kNoClearMomentsText, false);
    }

    const std::size_t length = std::max(soundOnsets.size(), pictureChanges.size());
    const Alignment coarse = alignTrains(sounds, pictures, length);
    if (coarse.peak.clarity() < kLeastClarity) {
        return RefusedSuggestion(kNoClearMomentsText, false);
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
        return RefusedSuggestion(kNoClearMomentsText, false);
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
        return RefusedSuggestion(kNoClearMomentsText, false);
    }
    const double agreeingShare = static_cast<double>(agreeing) / static_cast<double>(times.size());
    if (agreeingShare < kLeastMatchedShare) {
        return RefusedSuggestion(kNoClearMomentsText, false);
    }
    // As many agreeing by accident somewhere in the search must be past belief: the lags the
    // search tells apart (a frame wide), times the drifts it tells apart over the file where the
    // answer drifts. An answer without drift is held to the lags alone, as if no drift had been
    // searched: the two tests together are wrong by accident at most twice as often as either.
    const double seconds = static_cast<double>(length) / kEnvelopeRate;
    const double lags = 2 * std::min(kLongestOffset, seconds / 2) / frame;
    const double drifts = line.slope == 0 ? 1
                                          : std::min(static_cast<double>(coarse.driftsSearched),
                                                     1 + 2 * kLargestSoundDrift * seconds / frame);
    const double chance =
        lags * drifts *
        chanceOfAgreeing(agreeing, static_cast<int>(std::min(sounds.size(), pictures.size())),
                         static_cast<int>(std::max(sounds.size(), pictures.size())), frame / 2,
                         seconds);
    if (chance > kMostChance) {
        return RefusedSuggestion(kNoClearMomentsText, false);
    }
    return FoundSuggestion(
        line.start, coarse.peak.clarity() * std::min(1.0, matchedShare) * agreeingShare, agreeing,
        line.slope * 100, false, {frame, static_cast<double>(soundOnsets.size()) / kEnvelopeRate});
}

}  // namespace orvanta
