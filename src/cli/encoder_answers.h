#pragma once

namespace orvanta::cli {

// Runs the encoder check; when it fails, says so on standard error as the windowed program does
// ("Client program error! " and the code) and answers false.
bool EncoderAnswers();

}  // namespace orvanta::cli
