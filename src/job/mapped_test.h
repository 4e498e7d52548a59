#pragma once

#include <vector>

#include "job/sound_replacement.h"
#include "job/sync_map.h"

namespace orvanta {

// What a one-minute test of a map writes, in the test's own time: its time 0 is the picture at
// the test's start, and its sound is the source's read from `soundFrom` on (seconds of the
// source), early enough for the test's first piece to read what comes before its start.
struct MappedTestPart {
    // The pieces whose turn falls in the test, in the test's time: the first may start before 0,
    // and each one's soundLate counts from `soundFrom`, not from the test's start.
    SyncMap map;
    std::vector<double> joins;  // where each piece after the first takes over, test time
    double soundFrom = 0;
    PictureSpan span;  // the picture's span in the test
};

// The part of a map, its joins (picture time, one a jump; the pieces' `from` where none is given)
// and the picture's `span` that a test of `seconds` from `start` (picture time) writes.
MappedTestPart MappedTestPartFrom(const SyncMap& map, const std::vector<double>& joins,
                                  const PictureSpan& span, double start, double seconds);

}  // namespace orvanta
