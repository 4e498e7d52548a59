#pragma once

#include <string>

#include "job/sound_replacement.h"
#include "measure/added_sound_alignment.h"
#include "measure/map_against_copy.h"

namespace orvanta {

// The alignment as SyncMapPlot draws a measured map: each piece from its `from` to its `to`, as
// late as the other's sound comes against the video's there (AddedSoundMap's lateness), falling
// further behind by its drift. No dots: the measurement keeps no window's own lag. Nothing where
// none was found.
MapSuggestion AddedSoundPlotMap(const AddedSoundAlignment& alignment);

// The piece that covers the most of the video; the first of equals. Asks for a found alignment.
const AddedSoundPiece& LargestAddedSoundPiece(const AddedSoundAlignment& alignment);

// The other's sound as the player auditions a recording (PlaybackWithRecording): the largest
// piece's line over the whole video, which is the whole alignment where there is one piece. The
// player holds one offset and one speed for the sound it plays; several pieces would ask for a
// jump of the other file's position at each join, which it cannot make while playing.
SoundReplacement AddedSoundAudition(const AddedSoundAlignment& alignment,
                                    const std::string& otherPath);

}  // namespace orvanta
