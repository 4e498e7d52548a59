/*
 * Reads and writes numbers as text with from_chars and to_chars, whatever the locale. A read must
 * use the whole text. Writing uses fixed notation and then trims trailing zeros; WriteDecimal
 * picks a decimal count from the value's size and passes it to WriteFixedDecimal.
 */
#include "text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvanta {

std::optional<double> ReadDecimal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars accepts "inf" and "nan" and stops at the first stray character; both are refused
    // here.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ReadPlainDecimal(std::string_view text) {
    // Only one leading "-" is stripped, so "--1" fails the character check.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    const bool plain = std::count(digits.begin(), digits.end(), '.') <= 1 &&
                       std::any_of(digits.begin(), digits.end(), ::isdigit) &&
                       std::all_of(digits.begin(), digits.end(),
                                   [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    return plain ? ReadDecimal(text) : std::nullopt;
}

std::optional<long long> ReadInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::string WriteDecimal(double value, int significantDigits) {
    // Position of the first significant digit relative to the point (0 or less below 1), so that
    // the remaining significant digits go after the point.
    const int integerDigits =
        value == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    // 612.483 has 3 integer digits, so 15 significant digits leave 12 decimals; 0.0123 gives
    // floor(log10) = -2 and integerDigits -1, so 16 decimals.
    return WriteFixedDecimal(value, std::max(0, significantDigits - integerDigits));
}

std::string WriteFixedDecimal(double value, int decimals) {
    // The largest double has 309 digits before the point.
    char buffer[400];
    const auto [stop, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A to_chars failure leaves the text empty.
    std::string text(buffer, error == std::errc() ? stop : buffer);
    // Zeros are trimmed only after a point, so "100" keeps its zeros.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // Negative zero, whether given or rounded to, trims down to "-0" here.
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string WriteMillisecondsAsSeconds(long long milliseconds, bool thousandths) {
    const long long unit = thousandths ? 1 : 10;
    // Adding half a unit rounds half up: 1125 ms at hundredths gives (1125 + 5) / 10 = 113 units.
    const long long units = (milliseconds + unit / 2) / unit;
    const long long perSecond = 1000 / unit;
    std::string decimals = std::to_string(units % perSecond);
    // Pads the remainder to the decimal width: 1050 ms at hundredths is 105 units, remainder 5
    // becomes "05", giving "1.05".
    decimals.insert(0, (thousandths ? 3 : 2) - decimals.size(), '0');
    return std::to_string(units / perSecond) + "." + decimals;
}

}  // namespace orvanta
