#pragma once

#include <filesystem>
#include <string>

#include "job/sync_map.h"

namespace orvanta::testing {

// A video of `seconds` (a test pattern at 25 frames a second, AAC sound) whose sound is `clean`
// out of step as `truth` says, as a capture that lost or gained stretches holds it: at picture
// time t of piece i the clean sound's t plays at t + soundLate + driftPercent of the time since
// the piece's start. Where a piece starts later in the sound than the one before ended, the gap
// holds other sound (the clean sound from `seconds` + 10 s on, as an advert would); where it
// starts earlier, the end of the piece before is lost. `clean` must run 30 s past `seconds`.
// Made once per name.
std::filesystem::path VideoOutOfStepBy(const std::filesystem::path& clean, const SyncMap& truth,
                                       double seconds, const std::string& name);

// The same for footage: `master`'s picture as it is, its sound out of step as `truth` says, what a
// jump forward puts in taken from `other`'s sound (played over and over) in turn.
std::filesystem::path FootageOutOfStepBy(const std::filesystem::path& master, const SyncMap& truth,
                                         const std::filesystem::path& other,
                                         const std::string& name);

}  // namespace orvanta::testing
