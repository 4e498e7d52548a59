#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvanta::cli {

// The known name a mistyped one was most likely meant to be: "--delay-vidoe" gives
// "--delay-video", "sugest" gives "suggest". A name counts as close when at most a third of its
// letters (and at least one) must be added, removed, changed or swapped with a neighbour to reach
// it, or when the typed text begins it ("--dry" for "--dry-run"); nothing when none is close or
// two are equally close.
std::optional<std::string> ClosestName(const std::string& typed,
                                       const std::vector<std::string>& known);

}  // namespace orvanta::cli
