#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanta {

// Raised when a text that must hold a number does not; the message names the text.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole text as a finite decimal number with "." as the decimal point, whatever the
// locale. Nothing for an empty text, stray characters, "inf" or "nan".
std::optional<double> ReadDecimal(std::string_view text);

// The same for a plain decimal only: an optional "-", digits and at most one ".", with at least
// one digit; no blanks, "+", exponent or hexadecimal.
std::optional<double> ReadPlainDecimal(std::string_view text);

// Reads a whole text as a decimal integer (an optional "-" and digits only).
std::optional<long long> ReadInteger(std::string_view text);

// Writes a number with "." as the decimal point and at most `significantDigits` significant
// digits, without exponent and without trailing zeros: 2, 1.005, 0.7, 0.666666666666667.
std::string WriteDecimal(double value, int significantDigits = 15);

// Writes a number rounded to `decimals` decimals, without exponent, trailing zeros or "-0"; to
// three: 612.48, 0.3 for 0.1 + 0.2, 1 for 1.0005 (held as 1.000499...), 0 for -0.0001. It rounds
// the value held, not value * 10^decimals, so that reading the text back and writing it again gives
// the same text, for any finite value.
std::string WriteFixedDecimal(double value, int decimals);

// Writes whole milliseconds (not negative) as seconds with three decimals, or with two rounded
// half up: 1125 gives "1.125", or "1.13" with two.
std::string WriteMillisecondsAsSeconds(long long milliseconds, bool thousandths);

}  // namespace orvanta
