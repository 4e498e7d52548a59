#include "measure/sound_alignment.h"

#include <cmath>
#include <optional>

#include "measure/envelopes.h"
#include "measure/sound_line.h"

namespace orvanta {

namespace {

// Fewer windows than this can agree by chance on a line through a recording of other sounds.
constexpr int kFewestAgreeingWindows = 3;
// Of the windows with a clear lag, at least this share must lie on the line: a recording of the
// same moments agrees in nearly all of them (95 % and more in a poor camera's echoing sound), one
// of other sounds over a like tune in two thirds of them at most.
constexpr double kLeastAgreeingShare = 0.8;
// The confidence grows with the windows agreeing and reaches 63 % of its share at this many.
constexpr double kConfidentWindows = 4;

SoundAlignment refusal() {
    SoundAlignment alignment;
    alignment.reason = kRecordingLacksSoundText;
    return alignment;
}

}  // namespace

SoundAlignment AlignSounds(const std::vector<float>& reference, const std::vector<float>& other,
                           int sampleRate, const SoundAlignmentOptions& options) {
    if (sampleRate < 2 * kEnvelopeRate) {
        return refusal();
    }
    const SoundLevels levels{SoundLevelChanges(reference, sampleRate),
                             SoundLevelChanges(other, sampleRate)};
    const std::optional<LagLine> line =
        SoundLine(reference, other, sampleRate, levels, {options.speeds, options.largestDrift});
    if (!line || line->agreeing < kFewestAgreeingWindows ||
        line->agreeingShare() < kLeastAgreeingShare) {
        return refusal();
    }
    SoundAlignment alignment;
    alignment.found = true;
    alignment.offset = line->start;
    alignment.drift = line->slope;
    alignment.windowsAgreeing = line->agreeing;
    alignment.windowsMeasured = line->informative;
    alignment.confidence = line->agreeingShare() *
                           (1 - std::exp(-static_cast<double>(line->agreeing) / kConfidentWindows));
    return alignment;
}

}  // namespace orvanta
