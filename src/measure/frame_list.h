#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvanta {

// Where the frames of a picture show on a grid of equal slots from 0: each frame from its first
// slot up to the next frame's, the last up to `end`.
struct FramesOnGrid {
    std::vector<std::int64_t> firstSlots;  // one a frame, in the order listed
    std::int64_t end = 0;
};

// The encoder's list of the frames it wrote ("-f framecrc"), for example
//
//   #software: Lavf59.27.100
//   #tb 0: 1/1000000
//   #media_type 0: video
//   #codec_id 0: rawvideo
//   #dimensions 0: 32x18
//   #sar 0: 1/1
//   0,      12000,      12000,    83000,      576, 0x8f1a2b3c
//   0,      95000,      95000,    83000,      576, 0x0d4e5f60
//
// (stream, decoding time, showing time, duration, bytes, checksum), placed on a grid of
// `slotsPerSecond` slots: each frame at the slot nearest its showing time, halves away from zero,
// as the encoder's own frame rate filter places it; the end where the last frame's duration ends.
// Nothing when a line is neither a comment nor a frame, or no time base comes before the frames.
std::optional<FramesOnGrid> ReadFrameList(std::string_view text, int slotsPerSecond);

}  // namespace orvanta
