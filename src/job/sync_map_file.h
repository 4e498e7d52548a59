#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "job/sync_map.h"

namespace orvanta {

// A sync map read from its file: the map, or the reason it cannot be used.
struct SyncMapReading {
    std::optional<SyncMap> map;
    std::string fault;
};

// Reads a sync map's file, which users read, keep and edit:
//
//   {"pieces": [
//       {"from": 0, "soundLate": 0.25},
//       {"from": 612.48, "soundLate": 0.55},
//       {"from": 1310.2, "soundLate": 0.55, "driftPercent": 0.01}
//   ]}
//
// An object whose one key "pieces" holds a list of pieces, each with the numbers "from" and
// "soundLate" and an optional "driftPercent" (0 when absent), and no other key. A text that is no
// JSON, has another shape or gives a map SyncMapFault refuses (the video's duration unknown) is
// refused with a sentence that says where; the map is then empty. Never throws.
SyncMapReading ReadSyncMapText(std::string_view text);

// Reads the map's file at `path` (as the encoder is handed it) and then its text as above. A file
// that cannot be read, or is larger than any map (kLargestSyncMapFile), is refused with a sentence.
inline constexpr std::size_t kLargestSyncMapFile = 4 << 20;  // bytes: some 50,000 pieces
SyncMapReading ReadSyncMapFile(const std::string& path);

// The file's text for a map, as above: one piece a line, times rounded to the millisecond and
// drifts to kSyncDriftDecimals, left out when 0; a newline at the end. For a map SyncMapFault
// accepts, reading the text gives the rounded numbers, and writing them again the same text.
std::string SyncMapText(const SyncMap& map);

}  // namespace orvanta
