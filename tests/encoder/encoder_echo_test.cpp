/*
 * Tests the removal of echoed file names and metadata lines from encoder output, both on a whole
 * text and through a filter fed chunk by chunk. Table rows cover names with control characters or
 * line breaks, names that look like encoder output, overlapping names, metadata blocks with
 * continuation lines or Windows line ends, and the hint that repeats a name. The chunked test
 * shows that partial lines wait for their end.
 */
#include "encoder/encoder_echo.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(EncoderEcho, NamesAndTagsAreRemovedAndTheEncodersWordsKept) {
    // For example, the name "1" is removed only from "from '1'" and the leading "1:" of the error
    // line. The 1s inside the duration and bitrate stay.
    const struct {
        const char* name;
        std::vector<std::string> names;
        std::string output;
        std::string words;
    } rows[] = {
        {"name",
         {"/v/Duration: 9.mp4"},
         "Input #0, mov, from '/v/Duration: 9.mp4':\n",
         "Input #0, mov, from '':\n"},
        {"control characters as the log prints them",
         {"a\x01\x1f.mp4"},
         "from 'a??.mp4':\n",
         "from '':\n"},
        {"name with a line break",
         {"/v/a\nDuration: 10:00:00.00, x.mp4"},
         "Input #0, mov, from '/v/a\nDuration: 10:00:00.00, x.mp4':\n  Duration: 00:00:01.00\n",
         "Input #0, mov, from '\n':\n  Duration: 00:00:01.00\n"},
        {"longest name first", {"a.mp4", "/v/a.mp4"}, "to '/v/a.mp4'\r", "to ''\r"},
        {"metadata block and its continuation lines",
         {},
         "  Metadata:\n    title           : Duration: 99:00:00.00\n"
         "                    : bitrate: 2 kb/s\n  Duration: 00:00:01.00, bitrate: 9 kb/s\n"
         "    Stream #0:0: Video: h264\n      Metadata:\n        handler_name    : 1x40000\n"
         "    Stream #0:1: Audio: aac\n",
         "  Metadata:\n  Duration: 00:00:01.00, bitrate: 9 kb/s\n    Stream #0:0: Video: h264\n"
         "      Metadata:\n    Stream #0:1: Audio: aac\n"},
        {"metadata block in the line ends of the encoder built for Windows",
         {},
         "  Stream #0:0: Video: h264\r\r\n    Metadata:\r\r\n      handler_name    : x\r\r\n"
         "  Stream #0:1: Audio: aac\r\r\n",
         "  Stream #0:0: Video: h264\r\r\n    Metadata:\r\r\n\r\n  Stream #0:1: Audio: aac\r\r\n"},
        {"unfinished last line", {"x.mp4"}, "x.mp4: No such file", ": No such file"},
        {"a short name is removed only where it is echoed",
         {"1"},
         "Input #0, mov, from '1':\n  Duration: 00:00:10.00, bitrate: 1 kb/s\n1: Invalid data\n",
         "Input #0, mov, from '':\n  Duration: 00:00:10.00, bitrate: 1 kb/s\n: Invalid data\n"},
        // The encoder's hint after a name it read as a protocol names the file a second time.
        {"the hint that names the file again",
         {"Duration: 10:00:00.00, holiday.mp4"},
         "Duration: 10:00:00.00, holiday.mp4: Protocol not found\n"
         "Did you mean file:Duration: 10:00:00.00, holiday.mp4?\n",
         ": Protocol not found\nDid you mean file:?\n"},
        {"an error line of a name with a line break",
         {"a\nb.mp4"},
         "a\nb.mp4: No such file or directory\n",
         "\n: No such file or directory\n"},
    };
    // In "longest name first", taking "a.mp4" before "/v/a.mp4" would leave "to '/v/'". The
    // expected "to ''" therefore requires the longer name to go first.
    for (const auto& row : rows) {
        EXPECT_EQ(WithoutEncoderEchoes(row.output, row.names), row.words) << row.name;
    }
}

// Text after the last line end is held back, so "from '/v/No such" yields nothing until the rest
// of the name arrives. A "\r" ends a line like "\n", and "tail", never ended, comes out only from
// finish().
TEST(EncoderEcho, LinesCutAcrossChunksComeOutWhole) {
    EncoderEchoFilter filter({"/v/No such file.mp4"});
    EXPECT_EQ(filter.add("from '/v/No such"), "");
    EXPECT_EQ(filter.add(" file.mp4':\nframe=1 time=00:00:01.00 bitr"), "from '':\n");
    EXPECT_EQ(filter.add("ate=1\r"), "frame=1 time=00:00:01.00 bitrate=1\r");
    EXPECT_EQ(filter.add("tail"), "");
    EXPECT_EQ(filter.finish(), "tail");
}

}  // namespace
}  // namespace orvanta
