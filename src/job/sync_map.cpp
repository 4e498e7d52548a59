#include "job/sync_map.h"

#include <cmath>

#include "text/number_text.h"

namespace orvanta {

namespace {

std::string pieceName(std::size_t index) {
    return "Piece " + std::to_string(index + 1);
}

std::string seconds(double value) {
    return WriteDecimal(value) + " s";
}

// The first field of a piece that is not a finite number, or nothing.
std::optional<std::string> notFiniteField(const SyncPiece& piece) {
    if (!std::isfinite(piece.from)) {
        return "from";
    }
    if (!std::isfinite(piece.soundLate)) {
        return "soundLate";
    }
    if (!std::isfinite(piece.driftPercent)) {
        return "driftPercent";
    }
    return std::nullopt;
}

// Why a piece cannot follow `previous` (nothing for the first piece), or nothing.
std::optional<std::string> pieceFault(std::size_t index, const SyncPiece& piece,
                                      const SyncPiece* previous,
                                      std::optional<double> durationSeconds) {
    const std::string name = pieceName(index);
    if (const std::optional<std::string> field = notFiniteField(piece)) {
        return name + "'s " + *field + " is not a finite number.";
    }
    const std::string start = name + " starts at " + seconds(piece.from);
    if (!previous && piece.from != 0) {
        return start + ", not at 0 s.";
    }
    if (previous) {
        const std::string before =
            "piece " + std::to_string(index) + " at " + seconds(previous->from) + ".";
        if (piece.from <= previous->from) {
            return start + ", not after " + before;
        }
        // Written to the millisecond, the two would start at one time.
        if (WriteFixedDecimal(piece.from, kSyncTimeDecimals) ==
            WriteFixedDecimal(previous->from, kSyncTimeDecimals)) {
            return start + ", on the same millisecond as " + before;
        }
    }
    if (durationSeconds && piece.from >= *durationSeconds) {
        return start + ", not before the end at " + seconds(*durationSeconds) + ".";
    }
    if (std::fabs(piece.soundLate) > kMaxSoundLateSeconds) {
        return name + "'s soundLate is " + seconds(piece.soundLate) + ", more than " +
               seconds(kMaxSoundLateSeconds) + " either way.";
    }
    if (std::fabs(piece.driftPercent) > kMaxDriftPercent) {
        return name + "'s driftPercent is " + WriteDecimal(piece.driftPercent) + " %, more than " +
               WriteDecimal(kMaxDriftPercent) +
               " % either way: a change of speed, which stretching corrects.";
    }
    return std::nullopt;
}

}  // namespace

double SoundLateAt(const SyncMap& map, double pictureTime) {
    if (map.pieces.empty()) {
        return 0;
    }
    const SyncPiece* holder = &map.pieces.front();
    if (pictureTime < holder->from) {
        return holder->soundLate;
    }
    for (const SyncPiece& piece : map.pieces) {
        if (piece.from <= pictureTime) {
            holder = &piece;
        }
    }
    return holder->soundLate + holder->driftPercent / 100 * (pictureTime - holder->from);
}

std::optional<std::string> SyncMapFault(const SyncMap& map, std::optional<double> durationSeconds) {
    if (map.pieces.empty()) {
        return "The sync map has no pieces.";
    }
    for (std::size_t index = 0; index < map.pieces.size(); ++index) {
        const SyncPiece* previous = index == 0 ? nullptr : &map.pieces[index - 1];
        if (auto fault = pieceFault(index, map.pieces[index], previous, durationSeconds)) {
            return fault;
        }
    }
    return std::nullopt;
}

}  // namespace orvanta
