/*
 * Turns a SoundAlignment into one English sentence: the start offset to the millisecond, the drift
 * as a percentage to four decimals, and a confidence word with the window counts. An offset or
 * drift that rounds to zero is put in words ("with the video", "at its speed") instead of digits.
 */
#include "measure/alignment_words.h"

#include <cmath>
#include <string>

namespace orvanta {

std::string FixedDecimals(double value, int places) {
    // For 3 places this is 1000; llround removes any inexactness in pow.
    const long long scale = static_cast<long long>(std::llround(std::pow(10.0, places)));
    // The magnitude is rounded, so halves go away from zero for either sign: 12.3456 at 3 places
    // gives 12346 units.
    const long long units = std::llround(std::abs(value) * static_cast<double>(scale));
    std::string fraction = std::to_string(units % scale);
    // Leading zeros restored: 12005 units give fraction "5", padded to "005".
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    // The minus sign is left off when the rounded value is zero, so -0.0004 at 3 places reads
    // "0.000".
    return (value < 0 && units != 0 ? "-" : "") + std::to_string(units / scale) +
           (places > 0 ? "." + fraction : "");
}

std::string AlignmentWords(const SoundAlignment& alignment) {
    if (!alignment.found) {
        return alignment.reason;
    }
    const std::string offset = FixedDecimals(std::abs(alignment.offset), 3);
    std::string words = "The recording starts ";
    // Compared after rounding, so any offset under half a millisecond reads as none.
    if (offset == "0.000") {
        words += "with the video";
    } else {
        words += offset + " s " + (alignment.offset > 0 ? "before" : "after") + " the video";
    }
    const std::string drift = FixedDecimals(std::abs(alignment.drift * 100), 4);
    if (drift == "0.0000") {
        words += " and runs at its speed";
    } else {
        // Drift is a fraction; times 100 it is a percentage, so 0.000145 reads "0.0145 %".
        words += " and runs " + drift + " % " + (alignment.drift > 0 ? "fast" : "slow");
    }
    const char* level = alignment.confidence >= 0.75  ? "high"
                        : alignment.confidence >= 0.5 ? "medium"
                                                      : "low";
    return words + "; confidence " + level + ", " + std::to_string(alignment.windowsAgreeing) +
           " of " + std::to_string(alignment.windowsMeasured) + " windows agree.";
}

}  // namespace orvanta
