/*
 * Checks the rules of the delay and percent edits as tables of input and expected outcome. They
 * cover which typed keys each edit accepts, which character a key types, and the text an edit is
 * corrected to when the focus leaves it, including text that only a paste could bring.
 */
#include "job/correction_settings.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(DelayKeyRule, TakesDigitsBackspaceAndOnePoint) {
    // A digit, a point or backspace is accepted, and a comma counts as the point, so neither goes
    // into text that already holds one; signs, exponents, spaces, Enter, Escape and Ctrl+V are
    // refused.
    const struct {
        char typed;
        const char* text;
        bool accepted;
    } rows[] = {
        {'5', "", true},     {'.', "", true},     {'.', "1.2", false}, {'.', ".", false},
        {'\b', "1.2", true}, {'-', "", false},    {'+', "", false},    {'e', "", false},
        {'\r', "1", false},  {'\x1b', "", false}, {'\x16', "", false},  // Ctrl+V
        {' ', "", false},    {',', "", true},     {',', "1.2", false}, {'.', "1", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DelayKeyAccepted(row.typed, row.text), row.accepted)
            << "'" << row.typed << "' into '" << row.text << "'";
    }
}

TEST(DelayKeyRule, TypesACommaAsThePoint) {
    EXPECT_EQ(DelayKeyCharacter(','), '.');
    EXPECT_EQ(DelayKeyCharacter('.'), '.');
    EXPECT_EQ(DelayKeyCharacter('4'), '4');
}

TEST(DelayExitRule, CorrectsOnlyNonNumbersZeroAndTooLong) {
    // Zero, empty and non-numeric text become 0.00, and values above 120 become 120.00; any other
    // typed text is kept as written, leading zeros and a trailing point included.
    const std::pair<const char*, const char*> rows[] = {
        {"0", "0.00"},
        {"0.000", "0.00"},
        {"", "0.00"},
        {".", "0.00"},
        {"1.2.3", "0.00"},
        {"120", "120"},
        {"120.01", "120.00"},
        {"500", "120.00"},
        {".5", ".5"},
        {"2.25", "2.25"},
        {"1.5", "1.5"},
        {"007", "007"},
        {"5.", "5."},
        // Too many digits for a number are far above 120; too many decimals, next to nothing.
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000",
         "120.00"},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "1",
         "0.00"},
    };
    for (const auto& [typed, result] : rows) {
        EXPECT_EQ(DelayExitText(typed), result) << typed;
    }
}

// Only a paste brings characters the keys refuse; the encoder would refuse them too
// (it takes no "1e2" for -itsoffset), so the value is written plainly.
TEST(DelayExitRule, WritesAPastedNumberPlainly) {
    // Pasted exponents are written out, 1e2 as 100 and 2.5e-1 as 0.25, and are held to 120; signs,
    // a leading space and values as small as 4e-4 give 0.00.
    const std::pair<const char*, const char*> rows[] = {
        {"1e2", "100"},   {"1e3", "120.00"},  {"-5", "0.00"}, {"-3", "0.00"},     {"1e-9", "0.00"},
        {" 1.5", "0.00"}, {"2.5e-1", "0.25"}, {"+7", "0.00"}, {"4e-4", "0.00"}, {"abc", "0.00"},
    };
    for (const auto& [pasted, result] : rows) {
        EXPECT_EQ(DelayExitText(pasted), result) << pasted;
    }
}

TEST(PercentRules, KeyRuleAndExitRule) {
    for (const char typed : {'0', '9', '\b'}) {
        EXPECT_TRUE(PercentKeyAccepted(typed)) << typed;
    }
    for (const char typed : {'+', '-', '.', 'a', '\r', '\x03'}) {
        EXPECT_FALSE(PercentKeyAccepted(typed)) << typed;
    }
    // Empty text and values below 20 become 20, and values above 800 become 800; leading zeros are
    // dropped, and a number too long to read falls back to 20, not 800.
    const std::pair<const char*, const char*> rows[] = {
        {"", "20"},      {"0", "20"},    {"5", "20"},  {"900", "800"},
        {"0100", "100"}, {"800", "800"}, {"20", "20"}, {"99999999999999999999", "20"},
    };
    for (const auto& [typed, result] : rows) {
        EXPECT_EQ(PercentExitText(typed), result) << typed;
    }
}

}  // namespace
}  // namespace orvanta
