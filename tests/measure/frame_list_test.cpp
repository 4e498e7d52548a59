// The encoder's list of frames read into slots, and the frames that show on the grid.
#include "measure/frame_list.h"

#include <gtest/gtest.h>

#include <string>

#include "measure/measure_tracks.h"

namespace orvanta {
namespace {

TEST(ReadFrameList, PlacesEachFrameAtItsNearestSlot) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::int64_t> firstSlots;
        std::int64_t end;
    };
    const std::string header = "#software: Lavf59.27.100\n#tb 0: 1/1000\n#media_type 0: video\n";
    const Case cases[] = {
        // Matroska's milliseconds: 12.5 ms rounds up, as the frame rate filter rounds it.
        {"milliseconds",
         header + "0,         12,         12,       42,      576, 0x8f1a2b3c\n"
                  "0,         54,         54,       42,      576, 0x0d4e5f60\n"
                  "0,        125,        125,       42,      576, 0x0d4e5f61\n",
         {1, 5, 13},
         17},
        {"another time base",
         "#tb 0: 1/12800\n0,          0,          0,      512,      576, 0x1\n"
         "0,        512,        512,      512,      576, 0x2\r\n",
         {0, 4},
         8},
        // Before the start, halves away from zero too.
        {"before zero", header + "0,         -5,         -5,       40,      576, 0x1\n", {-1}, 4},
        {"no frames", header, {}, 0},
    };
    for (const Case& c : cases) {
        const std::optional<FramesOnGrid> grid = ReadFrameList(c.list, 100);
        ASSERT_TRUE(grid) << c.name;
        EXPECT_EQ(grid->firstSlots, c.firstSlots) << c.name;
        EXPECT_EQ(grid->end, c.end) << c.name;
    }
}

TEST(ReadFrameList, RefusesWhatIsNotAFrameList) {
    for (const char* list :
         {"0,          0,          0,      512,      576, 0x1\n",  // no time base before it
          "#tb 0: 1/1000\n0, 0, zero, 40, 576, 0x1\n", "#tb 0: 1/1000\n0, 0, 0\n",
          "#tb 0: 0/1000\n0, 0, 0, 40, 576, 0x1\n",
          "#tb 0: 1/1000\n0, 0, 9223372036854775807, 40, 576, 0x1\n",
          "#tb 0: 1/1000\nConversion failed!\n"}) {
        EXPECT_FALSE(ReadFrameList(list, 100)) << list;
    }
}

TEST(PictureOnGrid, KeepsTheFramesThatShow) {
    constexpr std::size_t kBytes = 2;
    // Five frames of two bytes, each byte its number: the second is replaced in its slot by the
    // third, and the first starts before 0.
    std::vector<std::uint8_t> frames{1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    const std::optional<DecodedTracks> picture =
        PictureOnGrid(frames, {{-2, 3, 3, 6, 9}, 12}, kBytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->firstSlots, (std::vector<std::int64_t>{0, 3, 6, 9}));
    EXPECT_EQ(picture->frames, (std::vector<std::uint8_t>{1, 1, 3, 3, 4, 4, 5, 5}));
    EXPECT_EQ(picture->gridEnd, 12);

    // The list must count the frames written.
    EXPECT_FALSE(PictureOnGrid(frames, {{0, 3, 6, 9}, 12}, kBytes));
    frames.pop_back();
    EXPECT_FALSE(PictureOnGrid(frames, {{0, 3, 6, 9, 12}, 15}, kBytes));
}

}  // namespace
}  // namespace orvanta
