#pragma once

#include <optional>
#include <string>

namespace orvanta::cli {

struct ReplaceSoundOptions {
    std::string video;
    std::string recording;
    std::string output;
    bool keepOriginalSound = false;
    std::optional<std::string> offset;  // --offset SECONDS as typed: skips the measuring
    bool json = false;
    bool dryRun = false;           // measure, print the command line, write nothing
    bool replaceExisting = false;  // -y
};

// `orvanta-cli replace-sound VIDEO RECORDING OUTPUT`: lines the recording up against the video's
// sound, says how in words (or JSON), and writes the video with the recording as its sound, with
// the progress display. Returns the exit status: 6 with nothing written when the recording does
// not contain the video's sound.
int RunReplaceSound(const ReplaceSoundOptions& options);

}  // namespace orvanta::cli
