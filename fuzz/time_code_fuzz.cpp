// The readers of time codes and numbers, which meet the encoder's text and the user's.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/number_text.h"
#include "media/time_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto seconds = orvanta::ReadTimeCode(text)) {
        if (!std::isfinite(*seconds)) {
            __builtin_trap();  // a reading is always a usable number
        }
        (void)orvanta::SecondsToTimeCode(*seconds);
    }
    if (const auto value = orvanta::ReadPlainDecimal(text)) {
        (void)orvanta::WriteDecimal(*value);
    }
    (void)orvanta::ReadDecimal(text);
    (void)orvanta::ReadInteger(text);
    try {
        (void)orvanta::TimeCodeToSeconds(text);
        (void)orvanta::SliderMaximum(text);
    } catch (const orvanta::ConversionError&) {
        // The windows report it as an error.
    }
    return 0;
}
