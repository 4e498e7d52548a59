#pragma once

#include <string>
#include <vector>

#include "job/sync_map.h"
#include "measure/suggestion.h"

namespace orvanta {

// One piece of a measured sync map, in the source picture's seconds.
struct MeasuredPiece {
    double from = 0;
    double to = 0;
    double soundLate = 0;     // at `from`
    double driftPercent = 0;  // how much further behind within the piece, of the time gone by
    int windowsAgreeing = 0;  // windows of the sound that lie on the piece
};

// A stretch the measurement could not decide; the piece before it was kept across it.
struct UndecidedMapStretch {
    double from = 0;
    double to = 0;
    std::string why;
};

// One window's own measurement, as the pieces' lateness would have it there: where it lies off
// its piece's line, the window saw something else (a jump inside it, or a chance match).
struct MapDot {
    double time = 0;  // the source picture's seconds
    double soundLate = 0;
};

struct MapSuggestion {
    Suggestion suggestion;  // the first piece as a suggestion, or the reason there is none
    std::vector<MeasuredPiece> pieces;
    std::vector<UndecidedMapStretch> undecided;
    std::vector<MapDot> dots;  // of the windows of the sound's levels that matched
};

inline constexpr char kSoundNothingToMatchText[] =
    "nothing to match: silence, or a sound that hardly changes";
inline constexpr char kCopyLacksStretchText[] = "the copy lacks it, or matches it only by chance";

// Against a copy whose sound is in step, the source's offset as pieces: where the source's sound
// jumps against the copy's (a dropout lost time, a cut ad break), the sound's line is measured
// piece by piece, the jump placed where the waveforms say, and the picture of each piece tells
// how late its sound comes. Neighbours that come out alike are one piece (the copy itself was
// cut there). A stretch that cannot be decided keeps the piece before it; a jump is never made
// up. Refused as SuggestAgainstCopy refuses a copy that does not match.
MapSuggestion SuggestMapAgainstCopy(const MeasuredTracks& source, const MeasuredTracks& copy);

// The map of the measured pieces, as its file holds it.
SyncMap MapOfPieces(const std::vector<MeasuredPiece>& pieces);

}  // namespace orvanta
