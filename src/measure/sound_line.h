#pragma once

#include <optional>
#include <vector>

#include "measure/lag_line.h"

namespace orvanta {

// How one sound is looked for in another.
struct SoundLineSearch {
    // The clock rates of the other sound against the source's that the search starts from, as
    // factors, each looked for on its own because a few percent blur a window's match:
    // 25 / (24000 / 1001) finds a film sped up for PAL.
    std::vector<double> speeds = {1.0};
    // How far the clocks may differ around each of those speeds, as a share.
    double largestResidualSpeed = 0.01;
};

// Both sounds' level changes (SoundLevelChanges), which the first, coarse search lines up.
struct SoundLevels {
    std::vector<float> source;
    std::vector<float> other;
};

// Where `other` lies against `source`, both mono at `rate`, as the line of the seconds the other
// runs behind the source (other's time = source's time + the line there). First by the sounds'
// level changes over the whole overlap: the other may start up to its whole length before or
// after, and run at any of the speeds searched. Then to the sample by GCC-PHAT of the waveforms,
// the other read along that first line so that a drift does not smear a window. Windows of
// silence or of repeating sound, whose lag is unclear, do not vote. Nothing when fewer than two
// windows of the levels agree on a line, or less than half of the waveforms' windows with a clear
// lag.
std::optional<LagLine> SoundLine(const std::vector<float>& source, const std::vector<float>& other,
                                 int rate, const SoundLevels& levels,
                                 const SoundLineSearch& search);

// The speeds a copy of a video may run at as a whole: its own, and a film's 24 or 23.976 frames a
// second played at 25 or back (a PAL transfer); between and beside them a clock's drift of up to
// 1 %.
SoundLineSearch CopySpeedsSearch();

// The first step of SoundLine alone: the line that the most windows of level changes agree on,
// at the speed searched that the most agree with, however few they are; nothing when no window
// had anything to match. A sound out of step in pieces gives the line of its largest piece.
std::optional<LagLine> CoarseSoundLine(const SoundLevels& levels, const SoundLineSearch& search);

// The second step alone: `rough` corrected to the sample by the waveforms' windows from source
// time `from` to `to` (seconds), within a few hundredths of a second of it: in windows of 1.5 s,
// or of 4 s where those do not agree. Nothing when in neither at least half of the windows that
// found a clear lag agree.
std::optional<LagLine> ExactSoundLine(const std::vector<float>& source,
                                      const std::vector<float>& other, int rate,
                                      const LagLine& rough, double from, double to);

}  // namespace orvanta
