// The delay edits' text once the focus leaves them, also for text that was pasted.
#include "job/delay_text.h"

#include <gtest/gtest.h>

#include <utility>

namespace orvanta {
namespace {

TEST(DelayText, WritesADelayAsTheEditsKeepIt) {
    const std::pair<double, const char*> rows[] = {
        {0, "0.00"},         {0.0004, "0.00"}, {0.4, "0.40"},       {1.125, "1.125"},
        {12.345, "12.345"},  {100, "100.00"},  {100.125, "100.13"},  // six characters
        {99.9996, "100.00"}, {120, "120.00"},  {500, "120.00"},     {-5, "0.00"},
    };
    for (const auto& [seconds, text] : rows) {
        EXPECT_EQ(DelayText(seconds), text) << seconds;
    }
}

TEST(DelayLeaveText, TypableTextFollowsTheExitRuleAndOtherNumbersAreWrittenAsADelay) {
    const std::pair<const char*, const char*> rows[] = {
        // What the keys could have typed: the exit rule, text kept as it is.
        {"1.5", "1.5"},
        {"007", "007"},
        {"", "0.00"},
        {"500", "120.00"},
        {"1,5", "1.5"},  // the comma types the point
        // Pasted numbers in other forms: written as a delay, held to 0..120.
        {"1e2", "100.00"},
        {"1E-1", "0.10"},
        {"-5", "0.00"},
        {"-0", "0.00"},
        {"+3", "3.00"},
        {" 2.5 ", "2.50"},
        {"\t7\n", "7.00"},
        {"1e9", "120.00"},
        {"1e-9", "0.00"},
        // No number at all.
        {"soon", "0.00"},
        {"1..2", "0.00"},
        {"nan", "0.00"},
        {"inf", "0.00"},
        {"0x10", "0.00"},
        {"1 5", "0.00"},
    };
    for (const auto& [pasted, left] : rows) {
        EXPECT_EQ(DelayLeaveText(pasted), left) << pasted;
    }
}

}  // namespace
}  // namespace orvanta
