#pragma once

#include <string>
#include <vector>

#include "job/sync_map.h"

namespace orvanta {

// One stretch of the video over which another release's sound lies on one line:
//
//   other time = offset + (1 + drift) * video time      (seconds from each sound's start)
//
// as SoundAlignment has it.
struct AddedSoundPiece {
    double from = 0;  // the video's seconds where the other's sound starts lying on the line
    double to = 0;    // and where it stops: the next piece's `from`, or earlier where the other
                      // lacks what the video has between them
    double offset = 0;
    double drift = 0;
    int windowsAgreeing = 0;  // windows of the waveforms that lie on the line

    double otherTime(double videoTime) const { return offset + (1 + drift) * videoTime; }
};

// How another release's sound lines up with the video's, or the reason there is none.
struct AddedSoundAlignment {
    bool found = false;
    std::string reason;  // when not found
    // How many times as fast the other plays the same moments (its largest piece's): 25 / 24 for a
    // film's PAL transfer against the film, 24 / 25 the other way round.
    double speed = 1;
    std::vector<AddedSoundPiece> pieces;  // in order, apart or end to end
    int windowsAgreeing = 0;              // windows of the waveforms on a piece
    int windowsMeasured = 0;              // windows of the pieces with a clear lag
};

inline constexpr char kOtherLacksSoundText[] =
    "The other file's sound does not contain this video's sound.";

// Lines up `other` (another release's sound: a dub, a DVD's track, a PAL transfer) against the
// video's `sound`, both mono at `rate`, by what they share (music, effects, the picture's sounds
// under other speech): at its own speed or a PAL transfer's either way, with a clock's drift, a
// start of its own, and stretches that one holds and the other lacks (a longer intro, a cut
// scene) as pieces. Refused with kOtherLacksSoundText where too few windows agree, or no piece's
// waveforms bear it out.
AddedSoundAlignment AlignAddedSound(const std::vector<float>& sound,
                                    const std::vector<float>& other, int rate);

// The other's sound placed on the video's time line as a sync map: piece i from the end of the
// piece before it (0 for the first), its sound at video time t the other's at otherTime(t), so
// that where the other lacks a stretch of the video the played sound is silent, and where the
// other holds more it is cut (PlayMapPieces).
SyncMap AddedSoundMap(const std::vector<AddedSoundPiece>& pieces);

}  // namespace orvanta
