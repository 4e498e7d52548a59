#include "job/input_description.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvanta {
namespace {

const std::string kBanner = "ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026\n";
const std::string kInput =
    "Input #0, matroska,webm, from '':\n"
    "  Duration: 00:10:00.00, start: 0.000000, bitrate: 6126 kb/s\n"
    "  Chapters:\n"
    "    Chapter #0:0: start 1.000000, end 3.000000\n"
    "  Stream #0:0: Video: h264 (High), yuv420p(progressive), 1920x1080, 25 fps, 25 tbr\n"
    "  Stream #0:1: Audio: aac (LC), 48000 Hz, stereo, fltp\n";

// The description is every line before the first one after the input's block that stands at the
// line's start, whatever that line is and however the lines come in.
TEST(InputDescriptionReader, EndsAtTheFirstLineAfterTheInputsBlock) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::optional<std::string> description;  // nothing: none given
    } rows[] = {
        {"the output follows",
         {kBanner + kInput + "Output #0, matroska, to '':\n"},
         kBanner + kInput},
        {"an error follows",
         {kBanner, kInput, "Stream map '0:a' matches no streams.\n"},
         kBanner + kInput},
        {"line by line",
         {kBanner, "Input #0, avi, from '':\n", "  Duration: 00:00:02.00\n", "\n",
          "Stream mapping:\n"},
         kBanner + "Input #0, avi, from '':\n  Duration: 00:00:02.00\n\n"},
        // The Windows encoder ends its lines with "\r\r\n": the empty lines between do not end it.
        {"Windows line ends",
         {"Input #0, avi, from '':\r\r\n  Duration: 00:00:02.00\r\r\n", "Output #0\r\r\n"},
         "Input #0, avi, from '':\r\r\n  Duration: 00:00:02.00\r\r\n"},
        {"no input described", {kBanner, "x.mp4: Invalid data found when processing input\n"}, {}},
        {"not ended yet", {kBanner + kInput}, {}},
    };
    for (const auto& row : rows) {
        InputDescriptionReader reader;
        std::vector<std::string> given;
        for (const std::string& chunk : row.chunks) {
            if (std::optional<std::string> description = reader.add(chunk)) {
                given.push_back(*description);
            }
        }
        ASSERT_EQ(given.size(), row.description ? 1u : 0u) << row.name;
        if (row.description) {
            EXPECT_EQ(given[0], *row.description) << row.name;
            // Given once, whatever follows.
            EXPECT_FALSE(reader.add("Output #0, mp4, to '':\n")) << row.name;
        }
    }
}

}  // namespace
}  // namespace orvanta
