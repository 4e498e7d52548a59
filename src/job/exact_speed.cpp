/*
 * Rounds a speed to the integer rate the stretch chain declares, and builds the chain's filter
 * text from it; ExactSpeedChain is empty exactly where ExactSpeed gives 1.
 */
#include "job/exact_speed.h"

#include <cmath>

namespace orvanta {

long long StretchedRate(double speed) {
    return std::llround(speed * static_cast<double>(kStretchScale));
}

double ExactSpeed(double speed) {
    // The negated test also sends NaN to 1, not only zero and negatives.
    if (!(speed > 0) || std::abs(speed - 1) < kLeastSpeedChange) {
        return 1;
    }
    return static_cast<double>(StretchedRate(speed)) / static_cast<double>(kStretchScale);
}

std::string ExactSpeedChain(double speed, int rate) {
    if (ExactSpeed(speed) == 1) {
        return {};
    }
    return ",asetrate=" + std::to_string(StretchedRate(speed)) +
           ",aresample=" + std::to_string(kStretchScale) + ",asetrate=" + std::to_string(rate);
}

}  // namespace orvanta
