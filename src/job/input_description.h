#pragma once

#include <optional>
#include <string>

namespace orvanta {

// Gathers the encoder's description of its input from the start of a job's output, for example
//
//   ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026 the FFmpeg developers
//   Input #0, matroska,webm, from 'holiday.mkv':
//     Duration: 00:10:00.00, start: 0.000000, bitrate: 6126 kb/s
//     Stream #0:0: Video: h264 (High), yuv420p(progressive), 1920x1080, 25 fps, 25 tbr, 1k tbn
//     Stream #0:1: Audio: aac (LC), 48000 Hz, stereo, fltp
//   Output #0, matroska, to 'out.mkv':
//
// It is the text a probe of the input reads. It is whole at the first line after the "Input #0"
// block that stands at the line's start ("Output #0" above, "Stream mapping:", or an error).
class InputDescriptionReader {
public:
    // Takes the next finished lines, each with its line end ("\n", "\r" or "\r\n"). Returns the
    // description, every line up to the one that ends it, once: from the lines that end it.
    std::optional<std::string> add(const std::string& lines);

private:
    std::string gathered_;
    bool inInput_ = false;
    bool done_ = false;
};

}  // namespace orvanta
