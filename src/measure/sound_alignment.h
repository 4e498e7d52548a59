#pragma once

#include <string>
#include <vector>

namespace orvanta {

// How a second sound lines up with a reference sound: the straight line
//
//   other time = offset + (1 + drift) * reference time      (seconds from each sound's start)
//
// or the reason there is none.
struct SoundAlignment {
    bool found = false;
    std::string reason;  // when not found
    double offset =
        0;  // seconds into the other sound at the reference's start; < 0: it starts later
    double drift = 0;       // as a share: > 0 when the other sound's clock runs fast (it is longer)
    double confidence = 0;  // 0..1
    int windowsAgreeing = 0;  // windows whose lag lies on the line
    int windowsMeasured = 0;  // windows with a clear lag (silence and repeats give none)

    double otherTime(double referenceTime) const { return offset + (1 + drift) * referenceTime; }
};

struct SoundAlignmentOptions {
    // The clock rates of the other sound against the reference that the search starts from, as
    // factors; 25 / (24000 / 1001) finds a film sped up for PAL.
    std::vector<double> speeds = {1.0};
    // How far the clocks may differ around each of those speeds, as a share.
    double largestDrift = 0.003;
};

inline constexpr char kRecordingLacksSoundText[] =
    "The recording does not contain this video's sound.";

// Lines up `other` against `reference`, both mono at `sampleRate` (8000 or more gives lags to a
// tenth of a millisecond), with SoundLine: either may start up to its whole length before or
// after the other. Refuses with kRecordingLacksSoundText when too few windows agree.
SoundAlignment AlignSounds(const std::vector<float>& reference, const std::vector<float>& other,
                           int sampleRate, const SoundAlignmentOptions& options = {});

}  // namespace orvanta
