#include "job/mapped_sound.h"

#include <algorithm>
#include <cmath>

#include "job/exact_speed.h"

namespace orvanta {

namespace {

// Piece `piece` from the corrected sound's sample `outputSample` on, reading no earlier than
// `readOnFrom`: where it starts in the source and the silence that brings it onto its line.
PlayedPiece pieceAt(const SyncPiece& piece, long long outputSample, long long readOnFrom) {
    PlayedPiece played;
    played.speed = ExactSpeed(1 + piece.driftPercent / 100);
    const double time = static_cast<double>(outputSample) / kPlacedSoundRate;
    const double line = (time + piece.soundLate + piece.driftPercent / 100 * (time - piece.from)) *
                        kPlacedSoundRate;
    played.readFrom = std::max(std::llround(line), readOnFrom);
    played.silence =
        std::max(0LL, std::llround((static_cast<double>(played.readFrom) - line) / played.speed));
    return played;
}

}  // namespace

std::vector<PlayedPiece> PlayMapPieces(const SyncMap& map, const std::vector<double>& joins) {
    std::vector<PlayedPiece> result;
    long long turnStart = 0;       // the corrected sound's sample where the piece's turn starts
    long long readOnFrom = 0;      // the source's sound before this has been played
    long long pendingSilence = 0;  // the turns of silent pieces before this one
    for (std::size_t i = 0; i < map.pieces.size(); ++i) {
        PlayedPiece played = pieceAt(map.pieces[i], turnStart, readOnFrom);
        played.fadeIn = !result.empty();
        if (i + 1 == map.pieces.size()) {
            played.silence += pendingSilence;
            result.push_back(played);
            break;
        }
        const double join = i < joins.size() ? joins[i] : map.pieces[i + 1].from;
        const long long turnEnd = std::max(turnStart, std::llround(join * kPlacedSoundRate));
        const long long turn = turnEnd - turnStart;
        turnStart = turnEnd;
        if (played.silence >= turn) {
            pendingSilence += turn;
            continue;
        }
        played.heardCount = turn - played.silence;
        played.readCount = std::llround(static_cast<double>(played.heardCount) * played.speed);
        played.silence += pendingSilence;
        pendingSilence = 0;
        played.fadeOut = true;
        readOnFrom = played.readFrom + played.readCount;
        result.push_back(played);
    }
    return result;
}

namespace {

std::string number(long long value) {
    return std::to_string(value);
}

// The filters after the piece's own part of the source has been cut out of it.
std::string pieceChain(const PlayedPiece& piece) {
    std::string chain = "asetpts=N/SR/TB" + ExactSpeedChain(piece.speed, kPlacedSoundRate);
    // Played faster, the part read may come out a sample longer than its turn.
    if (piece.heardCount >= 0 && piece.speed != 1) {
        chain += ",atrim=end_sample=" + number(piece.heardCount) + ",asetpts=N/SR/TB";
    }
    const long long fade =
        piece.heardCount >= 0 ? std::min(kJoinFadeSamples, piece.heardCount / 2) : kJoinFadeSamples;
    if (piece.fadeIn && fade > 0) {
        chain += ",afade=t=in:ns=" + number(fade);
    }
    if (piece.fadeOut && fade > 0) {
        chain += ",afade=t=out:ss=" + number(piece.heardCount - fade) + ":ns=" + number(fade);
    }
    if (piece.silence > 0) {
        chain += ",adelay=delays=" + number(piece.silence) + "S:all=1,asetpts=N/SR/TB";
    }
    return chain;
}

}  // namespace

std::string MappedSoundFilter(const std::vector<PlayedPiece>& pieces, const PictureSpan& span,
                              const std::string& input, const std::string& output,
                              const std::string& channelLayouts) {
    const long long start = std::max(0LL, std::llround(span.start * kPlacedSoundRate));
    const long long end = std::max(start, std::llround(span.end * kPlacedSoundRate));
    const std::string ending =
        "apad,atrim=start_sample=" + number(start) + ":end_sample=" + number(end) +
        (channelLayouts.empty() ? "" : ",aformat=channel_layouts=" + channelLayouts) + "[" +
        output + "]";
    std::string filter =
        "[" + input + "]aresample=async=1:first_pts=0,aresample=" + number(kPlacedSoundRate);
    // The source's sound split where each piece after the first starts reading; each part holds
    // its piece's sound, then what is cut before the next.
    std::string split;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        split += (split.empty() ? "" : "|") + number(pieces[i].readFrom);
    }
    const std::string name = output + "_";
    if (!split.empty()) {
        filter += ",asegment=samples=" + split;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            filter += "[" + name + "m" + number(static_cast<long long>(i)) + "]";
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PlayedPiece& piece = pieces[i];
        const std::string part = name + "m" + number(static_cast<long long>(i));
        // The first part starts at the source's start, the others where their piece reads from.
        const long long from = i == 0 ? piece.readFrom : 0;
        std::string trim;
        if (from > 0 || piece.readCount >= 0) {
            trim = "atrim=start_sample=" + number(from);
            if (piece.readCount >= 0) {
                trim += ":end_sample=" + number(from + piece.readCount);
            }
            trim += ",";
        }
        if (split.empty()) {
            return filter + "," + trim + pieceChain(piece) + "," + ending;
        }
        const std::string played = name + "p" + number(static_cast<long long>(i));
        filter += ";[" + part + "]" + trim + pieceChain(piece) + "[" + played + "]";
        joined += "[" + played + "]";
    }
    return filter + ";" + joined + "concat=n=" + number(static_cast<long long>(pieces.size())) +
           ":v=0:a=1," + ending;
}

}  // namespace orvanta
