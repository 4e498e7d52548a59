#pragma once

#include <optional>
#include <string>
#include <vector>

#include "job/correction_settings.h"

namespace orvanta::cli {

// The correction as given on the command line, each value as typed.
struct SettingsArguments {
    std::optional<std::string> delayAudio;   // --delay-audio SECONDS
    std::optional<std::string> delayVideo;   // --delay-video SECONDS
    std::optional<std::string> tempo;        // --tempo PERCENT
    std::optional<std::string> speed;        // --speed PERCENT
    std::optional<std::string> tracks = {};  // --track N[,N...]
};

struct SettingsReading {
    CorrectionSettings settings;
    // One line for each value a rule changed, for standard error.
    std::vector<std::string> notes;
    // Set when a value holds characters the window's control would not take.
    std::optional<std::string> error;
};

// Reads the arguments by the rules of the window's controls: a value must consist of what its
// control lets the user type, and the control's exit rule then corrects it (a delay above 120
// becomes "120.00", a percentage is held to 20..800).
SettingsReading ReadSettingsArguments(const SettingsArguments& arguments);

// The track numbers --track takes, for example
//
//   2   1,2   1, 3
//
// whole numbers 0 or more separated by commas (blanks around them allowed), in the order given
// and each once; nothing for any other text, an empty one included.
std::optional<std::vector<int>> ReadTrackNumbers(const std::string& text);

// The start of a one-minute test, given as seconds ("90.5") or as a time code ("00:01:30.50"),
// as the time code the command line takes; nothing when it is neither or negative.
std::optional<std::string> ReadTestStart(const std::string& text);

}  // namespace orvanta::cli
