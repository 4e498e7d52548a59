#include "cli/settings_arguments.h"

#include <cmath>

#include "media/number_text.h"
#include "media/time_code.h"

namespace orvanta::cli {

namespace {

// The text a delay edit would hold after these keys, or nothing when one would be refused.
std::optional<std::string> typedDelay(const std::string& keys) {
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
        const std::string text = PercentExitText(given);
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
    return reading;
}

std::optional<std::string> ReadTestStart(const std::string& text) {
    std::optional<double> seconds =
        text.find(':') == std::string::npos ? ReadDecimal(text) : ReadTimeCode(text);
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) {
        return std::nullopt;
    }
    // Whole hundredths, as a slider position holds them.
    return SecondsToTimeCode(std::nearbyint(*seconds * 100) / 100);
}

}  // namespace orvanta::cli
