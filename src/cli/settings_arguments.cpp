#include "cli/settings_arguments.h"

#include <algorithm>
#include <cmath>

#include "media/time_code.h"
#include "text/number_text.h"

namespace orvanta::cli {

namespace {

// Later than any video lasts (about 31 years), and far within what a time code holds.
constexpr double kLatestTestStart = 1e9;

bool hasDigit(const std::string& text) {
    return text.find_first_of("0123456789") != std::string::npos;
}

// The text a delay edit would hold after these keys, or nothing when one would be refused or
// the keys hold no digit (an empty variable in a script is no delay of 0).
std::optional<std::string> typedDelay(const std::string& keys) {
    if (!hasDigit(keys)) {
        return std::nullopt;
    }
    std::string typed;
    for (const char c : keys) {
        if (!DelayKeyAccepted(c, typed)) {
            return std::nullopt;
        }
        typed += DelayKeyCharacter(c);
    }
    return typed;
}

bool typablePercent(const std::string& text) {
    if (text.empty()) {
        return false;  // no number, not the window's 20
    }
    for (const char c : text) {
        if (!PercentKeyAccepted(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

SettingsReading ReadSettingsArguments(const SettingsArguments& arguments) {
    SettingsReading reading;
    CorrectionSettings& settings = reading.settings;
    const auto readDelay = [&reading](const char* option, const std::string& given,
                                      std::string& text) {
        const std::optional<std::string> typed = typedDelay(given);
        if (!typed) {
            reading.error = std::string(option) + " takes seconds: digits with at most one \".\"";
            return;
        }
        text = DelayExitText(*typed);
        if (text != given) {
            reading.notes.push_back(std::string(option) + " " + given + " is taken as " + text);
        }
    };
    const auto readPercent = [&reading](const char* option, const std::string& given,
                                        double& percent) {
        // Finer than the window's whole percents: up to three decimals, held to 20..800.
        if (given.find('.') != std::string::npos) {
            const std::optional<double> fine = ReadFinePercent(given);
            if (!fine) {
                reading.error = std::string(option) +
                                " takes a percentage: digits, with at most three decimals";
                return;
            }
            percent = ClampedPercent(*fine);
            if (percent != *fine) {
                reading.notes.push_back(std::string(option) + " " + given + " is taken as " +
                                        WriteDecimal(percent));
            }
            return;
        }
        if (!typablePercent(given)) {
            reading.error =
                std::string(option) + " takes a percentage: digits, with at most three decimals";
            return;
        }
        // More digits than any number holds are far above the top, as 900 is.
        const std::string text =
            ReadInteger(given) ? PercentExitText(given) : std::to_string(kMaxPercent);
        if (text != given) {
            reading.notes.push_back(std::string(option) + " " + given + " is taken as " + text);
        }
        percent = PercentValue(text);
    };

    if (arguments.delayVideo) {
        settings.delayMode = DelayMode::DelayVideo;
        readDelay("--delay-video", *arguments.delayVideo, settings.videoDelayText);
    } else if (arguments.delayAudio) {
        readDelay("--delay-audio", *arguments.delayAudio, settings.audioDelayText);
    }
    if (arguments.tempo) {
        readPercent("--tempo", *arguments.tempo, settings.tempoPercent);
    }
    if (arguments.speed) {
        readPercent("--speed", *arguments.speed, settings.motionPercent);
    }
    if (arguments.tracks) {
        if (const std::optional<std::vector<int>> numbers = ReadTrackNumbers(*arguments.tracks)) {
            settings.soundTracks = *numbers;
        } else {
            reading.error =
                "--track takes track numbers (see probe --tracks), separated by "
                "commas: 2 or 1,2";
        }
    }
    return reading;
}

std::optional<std::vector<int>> ReadTrackNumbers(const std::string& text) {
    // Far above the streams any file holds, and far within an int.
    constexpr long long kHighestTrack = 1000000;
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string field = text.substr(start, comma - start);
        field.erase(0, field.find_first_not_of(' '));
        field.erase(field.find_last_not_of(' ') + 1);
        const std::optional<long long> number =
            field.find_first_not_of("0123456789") == std::string::npos ? ReadInteger(field)
                                                                       : std::nullopt;
        if (!number || *number > kHighestTrack) {
            return std::nullopt;
        }
        if (std::find(numbers.begin(), numbers.end(), *number) == numbers.end()) {
            numbers.push_back(static_cast<int>(*number));
        }
        start = comma + 1;
    }
    return numbers;
}

std::optional<std::string> ReadTestStart(const std::string& text) {
    std::optional<double> seconds =
        text.find(':') == std::string::npos ? ReadDecimal(text) : ReadTimeCode(text);
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) {
        return std::nullopt;
    }
    // Whole hundredths, as a slider position holds them; a start far past any video is held
    // where its time code still reads, and so is still past the end.
    return SecondsToTimeCode(std::nearbyint(std::min(*seconds, kLatestTestStart) * 100) / 100);
}

}  // namespace orvanta::cli
