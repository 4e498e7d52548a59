// The rules of the settings controls, as the windows type into them and the command line reads
// them: four texts separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/settings_arguments.h"
#include "job/correction_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> texts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && texts.size() < 4) {
            texts.emplace_back();
        } else {
            texts.back() += static_cast<char>(data[i]);
        }
    }
    texts.resize(4);
    // Typing the first text key by key, as the delay edit takes it.
    std::string typed;
    for (const char key : texts[0]) {
        const char character = orvanta::DelayKeyCharacter(key);
        if (orvanta::DelayKeyAccepted(character, typed)) {
            typed += character;
        }
    }
    (void)orvanta::DelayExitText(typed);
    (void)orvanta::DelayExitText(texts[0]);
    (void)orvanta::PercentValue(texts[1]);
    const std::string percent = orvanta::PercentExitText(texts[1]);
    const int value = orvanta::PercentValue(percent);
    if (value < orvanta::kMinPercent || value > orvanta::kMaxPercent) {
        __builtin_trap();  // the exit rule holds the value to 20..800
    }
    const orvanta::cli::SettingsReading reading =
        orvanta::cli::ReadSettingsArguments({texts[0], std::nullopt, texts[2], texts[3]});
    if (!reading.error && (reading.settings.tempoPercent < orvanta::kMinPercent ||
                           reading.settings.tempoPercent > orvanta::kMaxPercent)) {
        __builtin_trap();
    }
    (void)orvanta::cli::ReadTestStart(texts[1]);
    return 0;
}
