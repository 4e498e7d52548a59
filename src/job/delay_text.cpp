#include "job/delay_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "job/correction_settings.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

constexpr long long kMaxDelayMilliseconds = 120'000;

// The text as the delay edit's keys would have put it in, or nothing when a key would be refused.
std::optional<std::string> asTyped(std::string_view text) {
    std::string typed;
    for (const char c : text) {
        if (c == kBackspace || !DelayKeyAccepted(c, typed)) {
            return std::nullopt;
        }
        typed += DelayKeyCharacter(c);
    }
    return typed;
}

std::string_view withoutBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string DelayText(double seconds) {
    const long long milliseconds = std::clamp<long long>(
        std::llround(std::clamp(seconds, 0.0, 120.0) * 1000), 0, kMaxDelayMilliseconds);
    // Thousandths only where they are not zero and the edit's six characters hold them.
    const bool thousandths = milliseconds % 10 != 0 && milliseconds < 100'000;
    return WriteMillisecondsAsSeconds(milliseconds, thousandths);
}

std::string DelayLeaveText(std::string_view text) {
    if (const std::optional<std::string> typed = asTyped(text)) {
        return DelayExitText(*typed);
    }
    std::string_view number = withoutBlanks(text);
    if (number.starts_with('+')) {
        number.remove_prefix(1);
    }
    const std::optional<double> seconds = ReadDecimal(number);
    return seconds ? DelayText(*seconds) : "0.00";
}

}  // namespace orvanta
