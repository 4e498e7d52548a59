// Against a copy whose sound is in step: the source's sound is lined up with the copy's, the
// copy's picture is read along that line, and what remains between the two pictures is the
// source's own offset.
#include <algorithm>
#include <cmath>

#include "measure/correlation.h"
#include "measure/envelopes.h"
#include "measure/picture_lag.h"
#include "measure/sound_line.h"
#include "measure/suggestion.h"

namespace orvanta {

namespace {

constexpr char kPictureRepeats[] =
    "The picture repeats itself too evenly to tell which repeat lines up. Use Play to judge by "
    "eye.";
constexpr char kSoundRepeats[] =
    "The sound repeats itself too evenly to tell which repeat lines up. Use Play to judge by "
    "eye.";
constexpr char kCopyOutOfStep[] =
    "The copy's picture and sound do not keep the same time; it cannot serve as a reference.";

// Of the windows that had something to match, at least this share must agree.
constexpr double kLeastAgreeingShare = 0.5;
constexpr int kFewestToTellASlope = 3;
// The sound matching this share of its best elsewhere matches there too: its repeats do, less
// only by what each overlaps.
constexpr double kRepeatShare = 0.8;
// Shifts nearer than this belong to the match itself.
constexpr double kShortestRepeat = 0.25;

bool agreesEnough(const std::optional<LagLine>& line) {
    return line && line->agreeing >= 1 && line->agreeingShare() >= kLeastAgreeingShare;
}

// Whether the copy's sound, read along `line`, matches the source's nearly as well when shifted
// by some seconds in [lowest, highest] of the source's time, more than a moment from the line: a
// sound that repeats itself there (a short clip played over and over, a loop of music). The match
// at each shift is the sum of the products of the sounds' level changes: a repeat that overlaps
// less of the video counts for less, and a few seconds at the ends cannot pass for a repeat.
bool soundRepeatsWithin(const SoundLevels& levels, const LagLine& line, double lowest,
                        double highest) {
    const std::vector<float>& sourceLevels = levels.source;
    const std::vector<float> copyLevels =
        AlongLine(levels.other, kEnvelopeRate, line, sourceLevels.size());
    const int maxLag =
        static_cast<int>(std::ceil(std::max(std::abs(lowest), std::abs(highest)) * kEnvelopeRate));
    const std::vector<double> correlation =
        CrossCorrelation(std::vector<double>(copyLevels.begin(), copyLevels.end()),
                         std::vector<double>(sourceLevels.begin(), sourceLevels.end()), maxLag);
    const auto match = [&](int lag) { return correlation[maxLag + lag]; };
    const int shortest = static_cast<int>(kShortestRepeat * kEnvelopeRate);
    double own = 0;
    for (int lag = -shortest; lag <= shortest; ++lag) {
        own = std::max(own, match(lag));
    }
    if (own <= 0) {
        return false;
    }
    for (int lag = static_cast<int>(std::ceil(lowest * kEnvelopeRate));
         lag <= static_cast<int>(std::floor(highest * kEnvelopeRate)); ++lag) {
        if (std::abs(lag) > shortest && match(lag) >= kRepeatShare * own) {
            return true;
        }
    }
    return false;
}

}  // namespace

Suggestion SuggestAgainstCopy(const MeasuredTracks& source, const MeasuredTracks& copy) {
    if (source.sound.empty() || copy.sound.empty() || source.sampleRate != copy.sampleRate ||
        source.pictureCells.cells() == 0 ||
        copy.pictureCells.cells() != source.pictureCells.cells()) {
        return RefusedSuggestion(kCopyDoesNotMatchText, true);
    }
    const SoundLevels levels{SoundLevelChanges(source.sound, source.sampleRate),
                             SoundLevelChanges(copy.sound, copy.sampleRate)};
    // Where the copy's sound lies against the source's, the copy at its own speed as a whole.
    const std::optional<LagLine> sound =
        SoundLine(source.sound, copy.sound, source.sampleRate, levels, CopySpeedsSearch());
    if (!sound) {
        return RefusedSuggestion(kCopyDoesNotMatchText, true);
    }
    // The copy's picture read at the times its sound says match the source's sound: what lag
    // is left against the source's picture is how late the source's sound comes.
    const double span = static_cast<double>(source.pictureCells.length()) / kEnvelopeRate;
    const PictureLag lag = PictureLagAlong(source, copy, *sound, 0, span);
    const std::optional<LagLine>& picture = lag.line;
    const double frame = source.frameSeconds;
    // A picture that runs away from its own sound blurs most windows' match; the few that still
    // find it are enough to tell why the copy cannot serve.
    const bool steep = picture && std::abs(picture->slope) > kLargestSoundDrift;
    if (steep && picture->agreeing >= kFewestToTellASlope) {
        return RefusedSuggestion(kCopyOutOfStep, true);
    }
    // Windows that overlap can agree on one change both of them hold: the picture must match in
    // stretches that share nothing.
    if (!agreesEnough(picture) || steep || picture->agreeingSpan < lag.windowSeconds) {
        return RefusedSuggestion(kCopyDoesNotMatchText, true);
    }
    // Two offsets that fit as well: taking either would be a guess.
    if (picture->rivalled) {
        return RefusedSuggestion(kPictureRepeats, true);
    }
    // Had the copy's sound been lined up a repeat further on, by some seconds, the picture would
    // have answered that much less: where that too would be an offset within reach, which one is
    // true cannot be told.
    if (soundRepeatsWithin(levels, *sound, picture->start - kLongestPictureLag,
                           picture->start + kLongestPictureLag)) {
        return RefusedSuggestion(kSoundRepeats, true);
    }
    if (picture->spread > frame || sound->spread > frame) {
        return RefusedSuggestion(kCopyOutOfStep, true);
    }
    const double confidence = std::min(sound->agreeingShare(), picture->agreeingShare()) *
                              std::min(1.0, picture->weight * 2);
    return FoundSuggestion(picture->start, confidence, picture->agreeing, picture->slope * 100,
                           true, {frame, span});
}

}  // namespace orvanta
