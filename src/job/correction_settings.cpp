#include "job/correction_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "text/number_text.h"

namespace orvanta {

namespace {
constexpr double kMaxDelaySeconds = 120;
}

char DelayKeyCharacter(char typed) {
    return typed == ',' ? '.' : typed;
}

bool DelayKeyAccepted(char typed, std::string_view text) {
    if (DelayKeyCharacter(typed) == '.') {
        return text.find('.') == std::string_view::npos;
    }
    return typed == kBackspace || (typed >= '0' && typed <= '9');
}

namespace {

// Whether the delay keys could have typed the text: digits and at most one ".".
bool typable(std::string_view text) {
    return std::count(text.begin(), text.end(), '.') <= 1 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// Whether a typable text's whole seconds are at least 1, however many digits they have.
bool wholeSecondsAtLeastOne(std::string_view text) {
    const std::string_view whole = text.substr(0, text.find('.'));
    return whole.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

std::string DelayExitText(std::string_view text) {
    const std::optional<double> seconds = ReadDecimal(text);
    if (!seconds && typable(text) && wholeSecondsAtLeastOne(text)) {
        return "120.00";  // too many digits to read as a number: far above the top
    }
    if (!seconds || *seconds == 0) {
        return "0.00";
    }
    if (*seconds > kMaxDelaySeconds) {
        return "120.00";
    }
    if (typable(text)) {
        return std::string(text);
    }
    // Only a paste brings other characters ("1e2", "-5"): the encoder takes plain digits only,
    // so the value is written out plainly, to the millisecond, and a delay below zero is none.
    const double thousandths = std::nearbyint(*seconds * 1000) / 1000;
    return thousandths <= 0 ? "0.00" : WriteDecimal(thousandths);
}

bool PercentKeyAccepted(char typed) {
    return typed == kBackspace || (typed >= '0' && typed <= '9');
}

int PercentValue(std::string_view text) {
    const std::optional<long long> value = ReadInteger(text);
    if (!value) {
        return kMinPercent;
    }
    // Far outside the range the exact value no longer matters, only its side.
    return static_cast<int>(std::clamp<long long>(*value, -1'000'000, 1'000'000));
}

std::string PercentExitText(std::string_view text) {
    return std::to_string(std::clamp(PercentValue(text), kMinPercent, kMaxPercent));
}

}  // namespace orvanta

namespace orvanta {

std::optional<double> ReadFinePercent(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(decimals) ||
        (point != std::string_view::npos && (decimals.empty() || decimals.size() > 3))) {
        return std::nullopt;
    }
    return ReadPlainDecimal(text);
}

double ClampedPercent(double percent) {
    return std::clamp(percent, static_cast<double>(kMinPercent), static_cast<double>(kMaxPercent));
}

std::string HeldCorrectionText(const CorrectionSettings& settings) {
    std::vector<std::string> parts;
    if (ReadDecimal(settings.selectedDelayText()).value_or(0.0) != 0) {
        parts.push_back(std::string(settings.delayMode == DelayMode::DelayAudio ? "Delay Audio "
                                                                                : "Delay Video ") +
                        settings.selectedDelayText() + " s");
    }
    if (settings.tempoPercent != 100) {
        parts.push_back("Stretch Audio " + WriteDecimal(settings.tempoPercent) + " %");
    }
    if (settings.motionPercent != 100) {
        parts.push_back("Stretch Video " + WriteDecimal(settings.motionPercent) + " %");
    }
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

}  // namespace orvanta
