// A sync map's file, which users keep and edit: any text is read or refused with a reason, and a
// map that is read is written and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "job/sync_map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orvanta::SyncMapReading reading = orvanta::ReadSyncMapText(text);
    if (reading.map.has_value() == !reading.fault.empty() ||
        (reading.map && orvanta::SyncMapFault(*reading.map, std::nullopt))) {
        __builtin_trap();  // a usable map, or the reason there is none
    }
    if (!reading.map) {
        if (!reading.fault.ends_with('.')) {
            __builtin_trap();  // the reason is a sentence
        }
        return 0;
    }
    // What Orvanta writes it reads back, and writes again the same.
    const std::string written = orvanta::SyncMapText(*reading.map);
    const orvanta::SyncMapReading again = orvanta::ReadSyncMapText(written);
    if (!again.map || again.map->pieces.size() != reading.map->pieces.size() ||
        orvanta::SyncMapText(*again.map) != written) {
        __builtin_trap();
    }
    return 0;
}
