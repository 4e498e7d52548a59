#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

enum class DelayMode { DelayAudio, DelayVideo };

// The correction as the command builder reads it from the settings controls.
struct CorrectionSettings {
    DelayMode delayMode = DelayMode::DelayAudio;
    std::string audioDelayText = "0.00";  // seconds, used with DelayAudio
    std::string videoDelayText = "0.00";  // seconds, used with DelayVideo
    // Sound and picture speeds, 20 to 800: whole in the windows, with up to three decimals from
    // the command line (100.1 makes up a drift of 3.6 s an hour).
    double tempoPercent = 100;
    double motionPercent = 100;
    // Copy the picture's stream instead of encoding it again (and the sound's, at tempo 100):
    // exact and fast, but a test starts at the key frame at or before its start.
    bool copyVideo = false;
    // The sound tracks the delay and the tempo move, by the file's stream index (MediaTrack::
    // number); empty for every sound track at once. The other tracks keep their times.
    std::vector<int> soundTracks = {};
    // With sound tracks chosen: whether the subtitles keep their place against the picture,
    // rather than against the first sound track moved, whose speech they time.
    bool subtitlesWithPicture = false;

    const std::string& selectedDelayText() const {
        return delayMode == DelayMode::DelayAudio ? audioDelayText : videoDelayText;
    }
};

// The correction the settings hold in the controls' words, "Delay Video 0.41 s, Stretch Audio
// 102 %"; empty when they hold none (no delay, both speeds 100 %).
std::string HeldCorrectionText(const CorrectionSettings& settings);

inline constexpr char kBackspace = 8;
inline constexpr int kMinPercent = 20;
inline constexpr int kMaxPercent = 800;

// The character a delay edit puts in for a key: a "," becomes the decimal point "." (in most of
// Europe that is the key for it); every other character stands for itself.
char DelayKeyCharacter(char typed);

// Whether a character typed into a delay edit holding `text` is taken: Backspace, digits, and
// one point, "." or "," (a second one is refused even where it would replace a selected one).
bool DelayKeyAccepted(char typed, std::string_view text);

// The delay edit's text once the focus leaves it: "0.00" for no number or zero, "120.00" above
// 120, otherwise the text exactly as typed (1.5 stays 1.5, 007 stays 007).
std::string DelayExitText(std::string_view text);

// Whether a character typed into a percentage spin edit is taken: Backspace and digits.
bool PercentKeyAccepted(char typed);

// The value of a percentage text: a whole number, or 20 when it is none.
int PercentValue(std::string_view text);

// The percentage text once the focus leaves it: the value without leading zeros, held to 20..800.
std::string PercentExitText(std::string_view text);

// A fine percentage as the command line takes it, for example
//
//   100.1   95.904   250
//
// digits with at most one ".", followed by one to three digits; nothing for any other text.
// The value is not held to 20..800 here.
std::optional<double> ReadFinePercent(std::string_view text);

// A fine percentage held to 20..800.
double ClampedPercent(double percent);

}  // namespace orvanta
