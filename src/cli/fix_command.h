#pragma once

#include <optional>
#include <string>

#include "cli/settings_arguments.h"

namespace orvanta::cli {

struct FixOptions {
    std::string source;
    std::string output;
    SettingsArguments settings;
    std::optional<std::string> testFrom;  // as given: seconds or a time code
    bool dryRun = false;                  // print the command line and stop
    bool replaceExisting = false;         // -y
    bool copyVideo = false;               // copy the picture instead of encoding it again
    std::optional<std::string> mapPath;   // a sync map's file, in place of the delay and stretch
    bool subtitlesWithPicture = false;    // with --track: the subtitles stay on the picture
};

// `orvanta-cli fix SOURCE OUTPUT`: the checks of the windows' Fix, the job with a progress
// display, and its verdict. Returns the exit status.
int RunFix(const FixOptions& options);

}  // namespace orvanta::cli
