/*
 * Checks sync maps and puts them into words. A time's lateness comes from the piece that holds it
 * plus that piece's drift since its start. The check walks the pieces in order, handing each to
 * pieceFault with the one before, and returns the first sentence it gets. The sentence joins each
 * piece's lateness to the clock time of the next piece's start, written by ClockTimeWords.
 */
#include "job/sync_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/number_text.h"

namespace orvanta {

namespace {

std::string pieceName(std::size_t index) {
    // Indexes count from 0; the sentences count pieces from 1.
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
    // Only the first piece has no previous, and only it must start at exactly 0.
    if (!previous && piece.from != 0) {
        return start + ", not at 0 s.";
    }
    if (previous) {
        const std::string before =
            "piece " + std::to_string(index) + " at " + seconds(previous->from) + ".";
        // Order is tested before the millisecond test, so a start at or before the previous one
        // gets the "not after" sentence.
        if (piece.from <= previous->from) {
            return start + ", not after " + before;
        }
        // Written to the millisecond, the two would start at one time.
        if (WriteFixedDecimal(piece.from, kSyncTimeDecimals) ==
            WriteFixedDecimal(previous->from, kSyncTimeDecimals)) {
            return start + ", on the same millisecond as " + before;
        }
    }
    // Skipped when the duration is unknown; a start equal to the duration is refused.
    if (durationSeconds && piece.from >= *durationSeconds) {
        return start + ", not before the end at " + seconds(*durationSeconds) + ".";
    }
    // Tested on the size, so the bound holds either way; exactly 120 s passes.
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
    // Before the first start no drift is added: the first piece's soundLate as it stands.
    if (pictureTime < holder->from) {
        return holder->soundLate;
    }
    // Keeps the last piece starting at or before the time; with pieces in order, as SyncMapFault
    // requires, that is the piece holding it.
    for (const SyncPiece& piece : map.pieces) {
        if (piece.from <= pictureTime) {
            holder = &piece;
        }
    }
    // soundLate 0.3, driftPercent 0.01 and from 100 give, at 700 s, 0.3 + 0.0001 × 600 = 0.36 s.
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

namespace {

// "0.30 s late", "0.20 s early", "in step", with "and falls 0.01 % further behind".
std::string lateness(const SyncPiece& piece) {
    char size[32];
    // Rounded to the hundredth before the sign is looked at, so 0.004 and -0.004 both read "in
    // step".
    std::snprintf(size, sizeof size, "%.2f", std::fabs(piece.soundLate));
    std::string words = std::string(size) == "0.00" ? "in step"
                        : piece.soundLate > 0       ? std::string(size) + " s late"
                                                    : std::string(size) + " s early";
    // As the map's file keeps it.
    const std::string drift = WriteDecimal(
        std::stod(WriteFixedDecimal(std::fabs(piece.driftPercent), kSyncDriftDecimals)));
    // A drift that rounds away at kSyncDriftDecimals adds no words, as the file leaves it out.
    if (drift != "0") {
        words += " and falls " + drift + " % " +
                 (piece.driftPercent > 0 ? "further behind" : "further ahead");
    }
    return words;
}

}  // namespace

std::string ClockTimeWords(double seconds) {
    // Rounded to tenths once and then split, so 59.96 s gives 600 tenths and "1:00.0", never
    // "0:60.0"; negative times count as 0.
    const long long tenths = std::llround(std::max(0.0, seconds) * 10);
    const long long hours = tenths / 36000;
    // 600 tenths a minute and 36000 an hour; the wrap at 60 matters only when hours are written.
    const long long minutes = tenths / 600 % 60;
    char text[48];
    const double rest = static_cast<double>(tenths % 600) / 10;
    if (hours > 0) {
        // %04.1f pads seconds to two digits: 3.5 is written "03.5".
        std::snprintf(text, sizeof text, "%lld:%02lld:%04.1f", hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%lld:%04.1f", minutes, rest);
    }
    return text;
}

std::string SyncMapWords(const SyncMap& map) {
    const std::vector<SyncPiece>& pieces = map.pieces;
    if (pieces.empty()) {
        return {};
    }
    if (pieces.size() == 1) {
        return "The sound is " + lateness(pieces[0]) + " throughout.";
    }
    // Every piece after the first starts a jump.
    const std::size_t jumps = pieces.size() - 1;
    std::string words =
        "The sound jumps " + std::to_string(jumps) + (jumps == 1 ? " time: " : " times: ");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        words += (i == 0 ? "" : ", then ") + lateness(pieces[i]) +
                 (i + 1 < pieces.size() ? " until " + ClockTimeWords(pieces[i + 1].from)
                                        : std::string(" to the end."));
    }
    return words;
}

}  // namespace orvanta
