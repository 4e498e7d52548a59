// What a running job's window says beside the encoder's time.
#include "job/progress_estimate.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(JobTimesText, GivesTheExpectedLengthAndTheTimeLeftAtThePaceSoFar) {
    const struct {
        double encoderSeconds;
        double expectedSeconds;
        double elapsedSeconds;
        const char* text;
    } rows[] = {
        {20.5, 82, 4, "of 00:01:22.00, 0:12 left"},  // a quarter in 4 s: 12 s to go
        {0, 82, 0.2, "of 00:01:22.00"},              // nothing written yet: no pace
        {15, 60, 30, "of 00:01:00.00, 1:30 left"},   // a Test Fix minute
        {2700, 5400, 1800, "of 01:30:00.00, 30:00 left"},
        {600, 36000, 100, "of 10:00:00.00, 1:38:20 left"},
        {90, 82, 20, "of 00:01:22.00, 0:00 left"},  // past the expected length: nothing left
        {20, 0, 5, ""},                             // no length known
    };
    for (const auto& row : rows) {
        EXPECT_EQ(JobTimesText(row.encoderSeconds, row.expectedSeconds, row.elapsedSeconds),
                  row.text)
            << row.encoderSeconds << " of " << row.expectedSeconds;
    }
}

}  // namespace
}  // namespace orvanta
