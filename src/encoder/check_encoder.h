#pragma once

#include <string>
#include <string_view>

#include "encoder/run_encoder.h"

namespace orvanta {

struct EncoderCheck {
    bool answers = false;  // the encoder printed its version banner
    std::string code;      // the runner's failure code ("001" to "004"), else empty
};

// Starts the encoder without arguments and waits for its "ffmpeg version" banner.
EncoderCheck CheckEncoder(const MessagePump& pump = {});

// Whether what an encoder run printed opens with the banner the check waits for, as any run of
// the encoder does before it reads its input:
//
//   ffmpeg version 5.1.6-0+deb12u1 Copyright (c) 2000-2024 the FFmpeg developers
//
// Only the opening counts: a file's name or tags printed later could say anything.
bool OpensWithEncoderBanner(std::string_view output);

}  // namespace orvanta
