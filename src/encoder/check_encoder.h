#pragma once

#include <string>

#include "encoder/run_encoder.h"

namespace orvanta {

struct EncoderCheck {
    bool answers = false;  // the encoder printed its version banner
    std::string code;      // the runner's failure code ("001" to "004"), else empty
};

// Starts the encoder without arguments and waits for its "ffmpeg version" banner.
EncoderCheck CheckEncoder(const MessagePump& pump = {});

}  // namespace orvanta
