// The words add-sound says of an alignment.
#include "measure/added_sound_words.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Only the four film transfers are named, allowing a clock's drift of 5e-5 but not 3e-4. A speed
// of 1 or 1.001 gets an empty name.
TEST(AddedSoundWords, NamesTheSpeedsOfAFilmsTransfersOnly) {
    const struct {
        double speed;
        const char* name;
    } rows[] = {
        {25 / 24.0, "25 frames a second for 24"},
        {24 / 25.0 * (1 + 5e-5), "24 frames a second for 25"},  // a clock's drift besides
        {25 / (24000 / 1001.0), "25 frames a second for 23.976"},
        {(24000 / 1001.0) / 25, "23.976 frames a second for 25"},
        {1, ""},
        {1.001, ""},                   // 30 for 29.97: no transfer of a film
        {25 / 24.0 * (1 + 3e-4), ""},  // too far off to be one
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SpeedName(row.speed), row.name) << row.speed;
    }
}

// A speed of 1/0.96, about 1.04167, reads as 4.167 % faster. The other's span is offset + t × (1 +
// drift). For the second piece that is -9.68 + 58 × 0.96 = 46 up to -9.68 + 120 × 0.96 = 105.52.
// The video's 50 s to 58 s between the pieces is said to be silent.
TEST(AddedSoundWords, SayTheSpeedEachPieceAndWhereTheOtherIsSilent) {
    AddedSoundAlignment alignment;
    alignment.found = true;
    alignment.speed = 1 / 0.96;
    alignment.pieces = {{0, 50, -2, -0.04, 110}, {58, 120, -9.68, -0.04, 100}};
    alignment.windowsAgreeing = 210;
    alignment.windowsMeasured = 212;
    EXPECT_EQ(AddedSoundWords(alignment),
              "The other sound plays 4.167 % faster than the video's (25 frames a second for 24).\n"
              "Video 0.000 s to 50.000 s: the other's -2.000 s to 46.000 s; 110 windows agree.\n"
              "Video 58.000 s to 120.000 s: the other's 46.000 s to 105.520 s; 100 windows "
              "agree.\n"
              "The other lacks the video's 50.000 s to 58.000 s: the added sound is silent there.\n"
              "210 of 212 windows agree.");
    alignment.speed = 1;
    alignment.pieces = {{0, 120, 7.5, 0, 120}};
    const std::string same = AddedSoundWords(alignment);
    // With rfind from position 0, the check only tests that the text starts with this prefix.
    EXPECT_EQ(same.rfind("The other sound plays at the video's speed.\nVideo 0.000 s to 120.000 "
                         "s: the other's 7.500 s to 127.500 s;",
                         0),
              0u)
        << same;
    // A single piece leaves no gap, so no line about what the other lacks is written.
    EXPECT_EQ(same.find("lacks"), std::string::npos) << same;
    // A speed of 0.96 is 4.000 % slower and is named as 24 for 25.
    alignment.speed = 0.96;
    const std::string slower = AddedSoundWords(alignment);
    EXPECT_EQ(slower.rfind("The other sound plays 4.000 % slower than the video's (24 frames a "
                           "second for 25).\n",
                           0),
              0u)
        << slower;
    AddedSoundAlignment refused;
    refused.reason = kOtherLacksSoundText;
    // When the alignment is refused, its reason alone is the whole text.
    EXPECT_EQ(AddedSoundWords(refused), kOtherLacksSoundText);
}

}  // namespace
}  // namespace orvanta
