#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvanta {

// One piece of a sync map: from `from` (seconds of the picture's time) to the next piece's start,
// or the end of the file. At `from` the sound comes `soundLate` seconds late against the picture
// (negative: early), and within the piece it falls further behind by `driftPercent` percent of the
// time gone by since `from`.
struct SyncPiece {
    double from = 0;
    double soundLate = 0;
    double driftPercent = 0;
};

// The offset over a whole file as pieces in the picture's time, in order. A constant offset is a
// map of one piece; a drift is one piece with a drift.
struct SyncMap {
    std::vector<SyncPiece> pieces;
};

// The delay controls' range, either way.
inline constexpr double kMaxSoundLateSeconds = 120;
// A film played at PAL speed (25 frames a second for 23.976) drifts by 4.3 %; more is a change of
// speed, which stretching the sound or the picture corrects.
inline constexpr double kMaxDriftPercent = 5;
// Times are kept to the millisecond, as the map's file writes them: finer than any frame.
inline constexpr int kSyncTimeDecimals = 3;
// Drifts are kept to a ten-thousandth of a percent: 0.36 ms an hour.
inline constexpr int kSyncDriftDecimals = 4;

// How many seconds late the sound comes at `pictureTime`, by the piece that holds it; before the
// first piece, the first piece's `soundLate`. 0 for a map without pieces.
double SoundLateAt(const SyncMap& map, double pictureTime);

// Why the map cannot be used, in a sentence that names the piece by its number from 1, or nothing.
// Each piece must start after the one before on a millisecond of its own, the first at 0, and all
// before the end of the video when its duration is known:
//
//   "Piece 3 starts at 600 s, not after piece 2 at 612.48 s."
std::optional<std::string> SyncMapFault(const SyncMap& map, std::optional<double> durationSeconds);

// The map in a sentence, each piece's lateness until the next jump's time on the clock (minutes
// and seconds to the tenth, hours where there are any):
//
//   "The sound jumps 2 times: 0.30 s late until 0:40.4, then 0.20 s early until 1:20.3, then
//   0.60 s late to the end."
//
// A drifting piece "falls 0.01 % further behind"; a map of one piece "The sound is 0.30 s late
// throughout."; no pieces, "".
std::string SyncMapWords(const SyncMap& map);

// A time on the clock as SyncMapWords writes it, to the tenth: "0:40.4", "1:02:03.5".
std::string ClockTimeWords(double seconds);

}  // namespace orvanta
