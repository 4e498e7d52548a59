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
