/*
 * Parses framecrc text line by line. "#tb 0:" comment lines set the time base, other comments are
 * skipped, and every remaining line is a frame. Each frame's showing time and its end are turned
 * into slots by nearestSlot. A malformed frame line, a missing or non-positive time base, or
 * arithmetic that would overflow makes the whole read fail.
 */
#include "measure/frame_list.h"

#include <charconv>
#include <cstddef>
#include <limits>

namespace orvanta {

namespace {

std::string_view trimmed(std::string_view text) {
    // Spaces and carriage returns are stripped, so CRLF lines and space-aligned columns parse;
    // tabs are kept.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    text = trimmed(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text such as "12a" or "1.5" fails, as does an empty field; from_chars accepts a
    // leading minus but not a plus.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The fields of one line between commas.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    for (std::size_t comma = line.find(','); comma != std::string_view::npos;
         comma = line.find(',')) {
        // Adjacent commas give empty fields, and a line without commas is one field.
        result.push_back(line.substr(0, comma));
        line.remove_prefix(comma + 1);
    }
    result.push_back(line);
    return result;
}

// A time of `ticks` of numerator/denominator seconds in slots, the nearest, halves away from zero;
// nothing where the sums would not fit.
std::optional<std::int64_t> nearestSlot(std::int64_t ticks, std::int64_t numerator,
                                        std::int64_t denominator, int slotsPerSecond) {
    // Half the maximum leaves room to add the denominator to the scaled ticks and to double the
    // denominator.
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max() / 2;
    if (numerator > largest / (slotsPerSecond * 2) || denominator > largest) {
        return std::nullopt;
    }
    // The factor of 2 lets rounding stay in integers: (2x + d) / 2d is x / d rounded half up. With
    // time base 1/1000000 and 25 slots, ticks 20000 give (1000000 + 1000000) / 2000000 = 1.
    const std::int64_t factor = numerator * slotsPerSecond * 2;
    if (ticks > largest / factor || ticks < -(largest / factor)) {
        return std::nullopt;
    }
    const std::int64_t scaled = ticks * factor;
    const std::int64_t twice = denominator * 2;
    // Integer division truncates toward zero, so negatives are mirrored: -0.5 slots becomes -1,
    // not 0.
    return scaled >= 0 ? (scaled + denominator) / twice : -((-scaled + denominator) / twice);
}

}  // namespace

std::optional<FramesOnGrid> ReadFrameList(std::string_view text, int slotsPerSecond) {
    std::optional<std::int64_t> numerator;
    std::optional<std::int64_t> denominator;
    FramesOnGrid grid;
    std::int64_t lastEnds = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        // A last line without a newline consumes the rest of the text.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '#') {
            constexpr std::string_view kTimeBase = "#tb 0:";
            if (line.substr(0, kTimeBase.size()) == kTimeBase) {
                const std::string_view base = line.substr(kTimeBase.size());
                const std::size_t slash = base.find('/');
                numerator = wholeNumber(base.substr(0, slash));
                // A base without a slash leaves no denominator, so the next frame line fails. A
                // later "#tb 0:" line replaces the earlier one.
                denominator = slash == std::string_view::npos ? std::nullopt
                                                              : wholeNumber(base.substr(slash + 1));
            }
            continue;
        }
        const std::vector<std::string_view> parts = fields(line);
        // The stream field is not read, so frames of every stream are placed alike.
        if (!numerator || !denominator || *numerator <= 0 || *denominator <= 0 ||
            parts.size() < 6) {
            return std::nullopt;
        }
        const std::optional<std::int64_t> shows = wholeNumber(parts[2]);
        const std::optional<std::int64_t> lasts = wholeNumber(parts[3]);
        // Negative durations and durations beyond the 32-bit range fail the read.
        if (!shows || !lasts || *lasts < 0 || *lasts > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        const std::optional<std::int64_t> first =
            nearestSlot(*shows, *numerator, *denominator, slotsPerSecond);
        if (!first) {
            return std::nullopt;
        }
        // The end is showing time plus duration rounded as a whole, not the first slot plus a
        // rounded duration.
        const std::optional<std::int64_t> ends =
            nearestSlot(*shows + *lasts, *numerator, *denominator, slotsPerSecond);
        if (!ends) {
            return std::nullopt;
        }
        grid.firstSlots.push_back(*first);
        // Overwritten on each frame, so the grid's end comes from the last frame listed, not the
        // latest-ending one. Text with no frame lines yields no slots and an end of 0, even
        // without a time base.
        lastEnds = *ends;
    }
    grid.end = lastEnds;
    return grid;
}

}  // namespace orvanta
