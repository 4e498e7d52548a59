#include "job/mapped_test.h"

#include <algorithm>

namespace orvanta {

namespace {

// How late piece `piece` plays the sound at picture time `at`.
double lateAt(const SyncPiece& piece, double at) {
    return piece.soundLate + piece.driftPercent / 100 * (at - piece.from);
}

}  // namespace

MappedTestPart MappedTestPartFrom(const SyncMap& map, const std::vector<double>& joins,
                                  const PictureSpan& span, double start, double seconds) {
    const std::size_t count = map.pieces.size();
    // Where piece i's turn starts: its join, the first piece's at once.
    const auto turnStart = [&](std::size_t i) {
        return i == 0 ? -1e300 : (i - 1 < joins.size() ? joins[i - 1] : map.pieces[i].from);
    };
    const double end = start + seconds;
    std::size_t first = 0;
    while (first + 1 < count && turnStart(first + 1) <= start) {
        ++first;
    }
    std::size_t last = first;
    while (last + 1 < count && turnStart(last + 1) < end) {
        ++last;
    }

    // The earliest of the source's sound the test plays: where a piece's turn starts, as each
    // piece reads on from there.
    double earliestRead = end;
    for (std::size_t i = first; i <= last; ++i) {
        const double from = std::max(start, turnStart(i));
        earliestRead = std::min(earliestRead, from + lateAt(map.pieces[i], from));
    }
    MappedTestPart part;
    part.soundFrom = std::max(0.0, earliestRead);
    const double readAhead = start - part.soundFrom;
    for (std::size_t i = first; i <= last; ++i) {
        const SyncPiece& piece = map.pieces[i];
        part.map.pieces.push_back(
            {piece.from - start, piece.soundLate + readAhead, piece.driftPercent});
        if (i > first) {
            part.joins.push_back(turnStart(i) - start);
        }
    }
    part.span = {std::max(0.0, span.start - start), std::clamp(span.end - start, 0.0, seconds)};
    return part;
}

}  // namespace orvanta
