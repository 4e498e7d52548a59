#include "cli/encoder_answers.h"

#include <cstdio>

#include "encoder/check_encoder.h"
#include "encoder/encoder_path.h"

namespace orvanta::cli {

bool EncoderAnswers() {
    const EncoderCheck check = CheckEncoder();
    if (!check.answers) {
        std::fprintf(stderr, "Client program error! %s\n(the encoder is %s)\n", check.code.c_str(),
                     EncoderPath().c_str());
    }
    return check.answers;
}

}  // namespace orvanta::cli
