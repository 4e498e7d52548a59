#include "job/correction_settings.h"

#include <algorithm>
#include <optional>

#include "media/number_text.h"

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

std::string DelayExitText(std::string_view text) {
    const std::optional<double> seconds = ReadDecimal(text);
    if (!seconds || *seconds == 0) {
        return "0.00";
    }
    if (*seconds > kMaxDelaySeconds) {
        return "120.00";
    }
    return std::string(text);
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

}  // namespace orvanta
