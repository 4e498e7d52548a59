#pragma once

#include <optional>
#include <string>

namespace orvanta::cli {

struct AddSoundOptions {
    std::string video;
    std::string other;
    std::string output;
    std::optional<std::string> track;  // --track N as typed: the other's sound track
    std::string language;              // --language CODE; empty: none
    std::string title;                 // --title TEXT; empty: none
    bool json = false;
    bool dryRun = false;           // measure, print the command line, write nothing
    bool replaceExisting = false;  // -y
};

// `orvanta-cli add-sound VIDEO OTHER OUTPUT`: finds the other file's sound in the video's, says
// how in words (or JSON), and writes the video with every track kept and the other's sound lined
// up as a new last sound track, with the progress display. Returns the exit status: 6 with
// nothing written when the other does not contain the video's sound.
int RunAddSound(const AddSoundOptions& options);

}  // namespace orvanta::cli
