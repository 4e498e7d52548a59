#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "job/sync_map.h"

namespace orvanta {

// A sync map set by ear in the player: jumps made where the user hears the sound slip, one piece
// moved at a time. Times are in the picture's time, kept to the millisecond as the map's file
// writes them.

// The piece that holds `pictureTime`: the last to start at or before it, the first before its
// start. The map must have pieces.
std::size_t PieceIndexAt(const SyncMap& map, double pictureTime);

// The map with a jump at `pictureTime`: a new piece from there (floored to the millisecond, so
// that it holds `pictureTime`) as late as the sound is there and drifting as the piece it splits,
// so that nothing changes until it is moved. Unchanged for a map without pieces, at or before the
// first piece's start, and on the millisecond of a piece's start.
SyncMap MapSplitAt(const SyncMap& map, double pictureTime);

// The map with the piece that holds `pictureTime` moved `step` seconds later against the picture,
// as the player's nudges move the sound (its soundLate falls by `step`), kept to whole milliseconds
// and to kMaxSoundLateSeconds either way. The other pieces stay.
SyncMap MapNudgedAt(const SyncMap& map, double pictureTime, double step);

// The map without the jump nearest `pictureTime`: the piece before runs on over the piece that
// jump started. Unchanged with fewer than two pieces.
SyncMap MapWithoutJumpNearest(const SyncMap& map, double pictureTime);

// The map as one sound shift (SoundShift's sign: later when positive) where it is one: a single
// piece without drift. Nothing for any other map.
std::optional<double> MapAsShift(const SyncMap& map);

// Where the sound stands at `pictureTime` in the player's words, with the bounds of the piece that
// holds it, for a map of more than one piece:
//
//   "Sound 0.30 s earlier than in the file until 0:40.4"   (the first piece)
//   "Sound 0.40 s later than in the file from 0:40.4"      (any other)
//
// SoundShiftWords alone for a map of one piece; "" for none.
std::string MapShiftWords(const SyncMap& map, double pictureTime);

}  // namespace orvanta
