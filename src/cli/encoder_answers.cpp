#include "cli/encoder_answers.h"

#include <cstdio>

#include "encoder/check_encoder.h"
#include "encoder/encoder_path.h"

namespace orvanta::cli {

namespace {

bool encoderAnswers() {
    const EncoderCheck check = CheckEncoder();
    if (!check.answers) {
        std::fprintf(stderr, "Client program error! %s\n(the encoder is %s)\n", check.code.c_str(),
                     EncoderPath().c_str());
    }
    return check.answers;
}

}  // namespace

bool EncoderCheckOnce::answers() {
    if (!answers_) {
        answers_ = encoderAnswers();
    }
    return *answers_;
}

bool EncoderCheckOnce::answersAfter(const ProbeResult& probe) {
    if (!answers_ && OpensWithEncoderBanner(probe.transcript)) {
        answers_ = true;
    }
    return answers();
}

}  // namespace orvanta::cli
