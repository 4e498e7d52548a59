/*
 * Checks conversion between seconds and time codes of hours, minutes and seconds with hundredths,
 * in both directions. It also checks the errors for malformed text, the slider maximum derived
 * from a duration, and WriteDecimal's plain decimals. The same written and read rows run again
 * under a comma-decimal locale to show the results do not change.
 */
#include "media/time_code.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <locale>

#include "text/number_text.h"

namespace orvanta {
namespace {

struct SecondsRow {
    double seconds;
    const char* text;
};

// Written codes keep two decimals and at least two digits per field, and the hours grow past two
// digits: 360000 s gives 100:00:00.00.
const SecondsRow kWritten[] = {
    {0, "00:00:00.00"},      {0.07, "00:00:00.07"},    {5.5, "00:00:05.50"},
    {10, "00:00:10.00"},     {41.72, "00:00:41.72"},   {60, "00:01:00.00"},
    {83.45, "00:01:23.45"},  {119.99, "00:01:59.99"},  {3599.99, "00:59:59.99"},
    {3723.5, "01:02:03.50"}, {7200.07, "02:00:00.07"}, {360000, "100:00:00.00"},
    {90.5, "00:01:30.50"},
};

// Reading is looser: single-digit fields and a single decimal pass, so 1:2:3 is 3600 + 120 + 3 =
// 3723.
const SecondsRow kRead[] = {
    {83.45, "00:01:23.45"}, {3723.5, "01:02:03.5"}, {3723, "1:2:3"},
    {0, "00:00:00.00"},     {36000, "10:00:00.00"},
};

void expectWrittenAndReadTimeCodes() {
    for (const SecondsRow& row : kWritten) {
        EXPECT_EQ(SecondsToTimeCode(row.seconds), row.text) << row.seconds;
    }
    for (const SecondsRow& row : kRead) {
        EXPECT_DOUBLE_EQ(TimeCodeToSeconds(row.text), row.seconds) << row.text;
    }
}

TEST(TimeCode, WritesAndReadsHoursMinutesSeconds) {
    expectWrittenAndReadTimeCodes();
}

// The message must quote the offending text in single quotes, and a call that returns normally is
// a failure.
TEST(TimeCode, MalformedTextRaisesAConversionErrorNamingIt) {
    for (const char* text : {"83.45", "", "1:2", "00:01:23:45", "a:b:c", "00:01:N/A", "::",
                             // only plain decimals: no exponent, sign, blank or hexadecimal
                             "1e308:00:00.00", "00:00:1e3", "+1:00:00", "0x10:00:00", " 1:00:00",
                             "00:00:.", "00:-:00"}) {
        try {
            TimeCodeToSeconds(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const ConversionError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("'") + text + "'"),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST(TimeCode, SlowlyRoundingUpSecondsCarryIntoTheMinute) {
    // 59.999 rounds to 60.00 seconds, which carries into the minute rather than printing
    // 00:00:60.00.
    EXPECT_EQ(SecondsToTimeCode(59.999), "00:01:00.00");
}

TEST(SliderMaximum, IsTheDurationInHundredthsHeldToAnInt) {
    EXPECT_EQ(SliderMaximum("00:00:10.00"), 1000);
    // 83.45 s is 8345 hundredths; 9999999 hours is far past INT_MAX hundredths and is held there.
    EXPECT_EQ(SliderMaximum("00:01:23.45"), 8345);
    EXPECT_EQ(SliderMaximum("00:00:00.00"), 0);
    EXPECT_EQ(SliderMaximum("9999999:00:00.00"), INT_MAX);
    EXPECT_THROW(SliderMaximum("N/A"), ConversionError);
}

// A numpunct that writes "," as the decimal point, as many European locales do.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(TimeCode, ResultsDoNotDependOnTheLocale) {
    // std::locale::global returns the locale it replaces, and the C locale's name is saved too, so
    // both can be restored at the end.
    const std::locale previousGlobal =
        std::locale::global(std::locale(std::locale(), new CommaPoint));
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
#ifdef _WIN32
    const char* comma = std::setlocale(LC_ALL, "German_Germany.1252");
#else
    const char* comma = std::setlocale(LC_ALL, "de_DE.UTF-8");
#endif
    ASSERT_NE(comma, nullptr) << "no German locale is installed";
    // Without a comma decimal point the rerun would prove nothing, so the test stops here.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    expectWrittenAndReadTimeCodes();
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previousGlobal);
}

TEST(NumberText, WritesPlainDecimals) {
    // Up to 15 significant digits with trailing zeros dropped: 100/150 ends in 667, and 1.005
    // carries no extra digits.
    const std::pair<double, const char*> rows[] = {
        {2, "2"},
        {1.005, "1.005"},
        {0.7, "0.7"},
        {0.125, "0.125"},
        {100.0 / 150, "0.666666666666667"},
        {5, "5"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(WriteDecimal(value), text);
    }
}

}  // namespace
}  // namespace orvanta
