/*
 * Turns a found alignment into what the windows draw and play: a plot map of its pieces, and an
 * audition built on its largest piece alone.
 */
#include "measure/added_sound_views.h"

#include <algorithm>

namespace orvanta {

MapSuggestion AddedSoundPlotMap(const AddedSoundAlignment& alignment) {
    MapSuggestion map;
    if (!alignment.found) {
        return map;
    }
    for (const AddedSoundPiece& piece : alignment.pieces) {
        // The lateness at the piece's start: offset 0.5, drift 0.04, from 10 gives otherTime 10.9,
        // so 0.9 s, and a drift of 4 %.
        map.pieces.push_back({piece.from, piece.to, piece.otherTime(piece.from) - piece.from,
                              piece.drift * 100, piece.windowsAgreeing});
    }
    return map;
}

const AddedSoundPiece& LargestAddedSoundPiece(const AddedSoundAlignment& alignment) {
    return *std::max_element(alignment.pieces.begin(), alignment.pieces.end(),
                             [](const AddedSoundPiece& a, const AddedSoundPiece& b) {
                                 // Ranked by video covered, not by agreeing windows as
                                 // AlignAddedSound ranks pieces for the speed; max_element keeps
                                 // the first of equals.
                                 return a.to - a.from < b.to - b.from;
                             });
}

SoundReplacement AddedSoundAudition(const AddedSoundAlignment& alignment,
                                    const std::string& otherPath) {
    const AddedSoundPiece& largest = LargestAddedSoundPiece(alignment);
    SoundReplacement audition;
    audition.recordingPath = otherPath;
    // The piece's own offset and drift stand for the whole video, so the sound strays from the
    // other pieces' lines outside it.
    audition.recordingOffset = largest.offset;
    audition.driftPercent = largest.drift * 100;
    return audition;
}

}  // namespace orvanta
