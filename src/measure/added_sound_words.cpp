/*
 * Puts an alignment into words for the user: its speed, named by film frame rates where it matches
 * one, then each piece's stretch of the video against the other's times, then the stretches the
 * other lacks, then the windows' totals.
 */
#include "measure/added_sound_words.h"

#include <cmath>
#include <utility>

#include "measure/alignment_words.h"

namespace orvanta {

namespace {

std::string seconds(double value) {
    return FixedDecimals(value, 3) + " s";
}

}  // namespace

std::string SpeedName(double speed) {
    // A speed is named when it lies within 1e-4 of one of these ratios: 25 / 24 is about 1.041667,
    // so 1.04170 names "25 frames a second for 24".
    const std::pair<double, const char*> rates[] = {
        {25 / 24.0, "25 frames a second for 24"},
        {24 / 25.0, "24 frames a second for 25"},
        {25 / (24000 / 1001.0), "25 frames a second for 23.976"},
        {(24000 / 1001.0) / 25, "23.976 frames a second for 25"},
    };
    for (const auto& [rate, name] : rates) {
        if (std::abs(speed / rate - 1) <= kSpeedNameTolerance) {
            return name;
        }
    }
    return {};
}

std::string AddedSoundWords(const AddedSoundAlignment& alignment) {
    if (!alignment.found) {
        return alignment.reason;
    }
    std::string words;
    const std::string percent = FixedDecimals(std::abs(alignment.speed - 1) * 100, 3);
    // Compared after rounding, so any speed whose difference rounds to 0.000 % reads as the
    // video's speed, not as "0.000 % faster".
    if (percent == "0.000") {
        words = "The other sound plays at the video's speed.";
    } else {
        words = "The other sound plays " + percent + " % " +
                (alignment.speed > 1 ? "faster" : "slower") + " than the video's";
        const std::string name = SpeedName(alignment.speed);
        words += name.empty() ? "." : " (" + name + ").";
    }
    std::string gaps;
    for (std::size_t i = 0; i < alignment.pieces.size(); ++i) {
        const AddedSoundPiece& piece = alignment.pieces[i];
        words += "\nVideo " + seconds(piece.from) + " to " + seconds(piece.to) + ": the other's " +
                 seconds(piece.otherTime(piece.from)) + " to " +
                 seconds(piece.otherTime(piece.to)) + "; " + std::to_string(piece.windowsAgreeing) +
                 " windows agree.";
        // A gap is named only where the next piece starts after this one ends; pieces end to end
        // give none. Gaps are gathered apart and follow every piece's line.
        if (i + 1 < alignment.pieces.size() && alignment.pieces[i + 1].from > piece.to) {
            gaps += "\nThe other lacks the video's " + seconds(piece.to) + " to " +
                    seconds(alignment.pieces[i + 1].from) + ": the added sound is silent there.";
        }
    }
    // The totals over every kept piece: agreeing windows against those with a clear lag.
    return words + gaps + "\n" + std::to_string(alignment.windowsAgreeing) + " of " +
           std::to_string(alignment.windowsMeasured) + " windows agree.";
}

}  // namespace orvanta
