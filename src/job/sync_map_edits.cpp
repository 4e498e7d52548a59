/*
 * Edits a sync map by copy for the player: each function takes the map and returns a changed map,
 * or the same one where nothing applies. The piece holding a picture time comes from PieceIndexAt,
 * and every edit keeps times on whole milliseconds. The pieces are taken to be in order, as
 * SyncMapFault requires.
 */
#include "job/sync_map_edits.h"

#include <algorithm>
#include <cmath>

#include "job/sound_shift.h"

namespace orvanta {

namespace {

long long wholeMilliseconds(double seconds) {
    return std::llround(seconds * 1000);
}

}  // namespace

std::size_t PieceIndexAt(const SyncMap& map, double pictureTime) {
    std::size_t index = 0;
    // On an empty map the loop never runs and 0 comes back, so callers check for pieces first.
    while (index + 1 < map.pieces.size() && map.pieces[index + 1].from <= pictureTime) {
        ++index;
    }
    return index;
}

SyncMap MapSplitAt(const SyncMap& map, double pictureTime) {
    if (map.pieces.empty()) {
        return map;
    }
    // Floored, not rounded, so the new piece starts at or before pictureTime: 40.4567 s gives
    // 40456.
    const long long start = static_cast<long long>(std::floor(pictureTime * 1000));
    const std::size_t holder = PieceIndexAt(map, pictureTime);
    // Also a piece that starts within the millisecond, after its floor.
    if (start <= wholeMilliseconds(map.pieces[holder].from)) {
        return map;
    }
    const double from = static_cast<double>(start) / 1000;
    SyncMap split = map;
    // SoundLateAt at the new start carries the drift built up so far into the new piece, so the
    // sound stays where it was.
    const SyncPiece piece{from, SoundLateAt(map, from), map.pieces[holder].driftPercent};
    split.pieces.insert(split.pieces.begin() + static_cast<std::ptrdiff_t>(holder) + 1, piece);
    return split;
}

SyncMap MapNudgedAt(const SyncMap& map, double pictureTime, double step) {
    if (map.pieces.empty()) {
        return map;
    }
    SyncMap nudged = map;
    SyncPiece& piece = nudged.pieces[PieceIndexAt(map, pictureTime)];
    const double limit = kMaxSoundLateSeconds * 1000;
    // Rounded before clamping, so the result stays on a whole millisecond: 0.3 - 0.05 gives 0.25.
    piece.soundLate =
        std::clamp<double>(wholeMilliseconds(piece.soundLate - step), -limit, limit) / 1000;
    return nudged;
}

SyncMap MapWithoutJumpNearest(const SyncMap& map, double pictureTime) {
    if (map.pieces.size() < 2) {
        return map;
    }
    const auto distance = [pictureTime](const SyncPiece& piece) {
        return std::fabs(piece.from - pictureTime);
    };
    // The search starts at the second piece, whose start is the first jump; the first piece is
    // never removed, and of two equally near jumps the earlier goes.
    const auto nearest = std::min_element(
        map.pieces.begin() + 1, map.pieces.end(),
        [&](const SyncPiece& a, const SyncPiece& b) { return distance(a) < distance(b); });
    SyncMap fewer = map;
    fewer.pieces.erase(fewer.pieces.begin() + (nearest - map.pieces.begin()));
    return fewer;
}

std::optional<double> MapAsShift(const SyncMap& map) {
    if (map.pieces.size() != 1 || map.pieces.front().driftPercent != 0) {
        return std::nullopt;
    }
    // The sign turns: a map whose sound is 0.3 s late gives a shift of -0.3.
    return -map.pieces.front().soundLate;
}

std::string MapShiftWords(const SyncMap& map, double pictureTime) {
    if (map.pieces.empty()) {
        return {};
    }
    // Negated as in MapAsShift, so the words use the shift's sense.
    const std::string words = SoundShiftWords(-SoundLateAt(map, pictureTime));
    if (map.pieces.size() == 1) {
        return words;
    }
    const std::size_t index = PieceIndexAt(map, pictureTime);
    return index == 0 ? words + " until " + ClockTimeWords(map.pieces[1].from)
                      : words + " from " + ClockTimeWords(map.pieces[index].from);
}

}  // namespace orvanta
