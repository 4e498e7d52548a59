/*
 * Checks the command line's argument and display rules by calling them directly, with no program
 * started. It covers reading delay, tempo and speed values with the notes on what was corrected,
 * reading a test start, suggesting a known name for a mistyped one, and formatting progress lines.
 * Most tests walk a table of rows through one function and compare each whole result.
 */
#include <gtest/gtest.h>

#include "cli/close_name.h"
#include "cli/progress_line.h"
#include "cli/settings_arguments.h"

namespace orvanta::cli {
namespace {

TEST(ReadSettingsArguments, FollowsTheControlsRulesAndSaysWhatItChanged) {
    // Given texts are, in order, audio delay, video delay, tempo and speed; a video delay selects
    // DelayVideo. Each expected note names an option, its typed text and the value it was taken
    // as.
    const struct {
        SettingsArguments given;
        DelayMode mode;
        std::string delay;
        double tempo;
        double speed;
        std::vector<std::string> notes;
    } rows[] = {
        {{}, DelayMode::DelayAudio, "0.00", 100, 100, {}},
        {{"1.5", {}, "250", "300"}, DelayMode::DelayAudio, "1.5", 250, 300, {}},
        {{{}, "007", {}, {}}, DelayMode::DelayVideo, "007", 100, 100, {}},  // kept as typed
        {{{}, "130", "10", "0900"},
         DelayMode::DelayVideo,
         "120.00",
         20,
         800,
         {"--delay-video 130 is taken as 120.00", "--tempo 10 is taken as 20",
          "--speed 0900 is taken as 800"}},
        {{"0", {}, {}, {}},
         DelayMode::DelayAudio,
         "0.00",
         100,
         100,
         {"--delay-audio 0 is taken as 0.00"}},
        // More digits than a number holds: held to the top, as smaller values above it are.
        {{"1" + std::string(309, '0'), {}, "99999999999999999999", "0000000000000000000000850"},
         DelayMode::DelayAudio,
         "120.00",
         800,
         800,
         {"--delay-audio 1" + std::string(309, '0') + " is taken as 120.00",
          "--tempo 99999999999999999999 is taken as 800",
          "--speed 0000000000000000000000850 is taken as 800"}},
        // Finer than the windows: up to three decimals, for a drift of a fraction of a percent.
        {{{}, {}, "100.1", "95.904"}, DelayMode::DelayAudio, "0.00", 100.1, 95.904, {}},
        {{{}, {}, "900.5", "19.999"},
         DelayMode::DelayAudio,
         "0.00",
         800,
         20,
         {"--tempo 900.5 is taken as 800", "--speed 19.999 is taken as 20"}},
    };
    // Corrections are not errors: out-of-range values are held to the nearest bound, for example a
    // 130 s delay to 120.00, a tempo of 10 to 20 and a speed of 0900 to 800, and only changed
    // values produce a note.
    for (const auto& row : rows) {
        const SettingsReading reading = ReadSettingsArguments(row.given);
        EXPECT_FALSE(reading.error);
        EXPECT_EQ(reading.settings.delayMode, row.mode);
        EXPECT_EQ(reading.settings.selectedDelayText(), row.delay);
        EXPECT_EQ(reading.settings.tempoPercent, row.tempo);
        EXPECT_EQ(reading.settings.motionPercent, row.speed);
        EXPECT_EQ(reading.notes, row.notes);
    }
}

// Refused forms include a sign, several dots, a comma, a percent sign, more than three decimals, a
// dot with no digit on one side, an exponent and an empty text. Any of these in any of the four
// fields sets the error.
TEST(ReadSettingsArguments, RefusesWhatTheControlsCannotHold) {
    for (const SettingsArguments& given :
         {SettingsArguments{"-1", {}, {}, {}}, SettingsArguments{"1.2.3", {}, {}, {}},
          SettingsArguments{{}, "1,5.5", {}, {}}, SettingsArguments{{}, {}, "150%", {}},
          SettingsArguments{{}, {}, {}, "-20"}, SettingsArguments{{}, {}, "100.1234", {}},
          SettingsArguments{{}, {}, "100.", {}}, SettingsArguments{{}, {}, {}, ".5"},
          SettingsArguments{{}, {}, {}, "1e2"},
          // An empty variable in a script is no number, not the lowest value.
          SettingsArguments{{}, {}, "", {}}, SettingsArguments{{}, {}, {}, ""},
          SettingsArguments{"", {}, {}, {}}, SettingsArguments{{}, ".", {}, {}}}) {
        EXPECT_TRUE(ReadSettingsArguments(given).error);
    }
}

TEST(ReadTestStart, TakesSecondsOrATimeCode) {
    // Each row pairs typed text with the time code expected, or nullopt where it must be refused.
    // Seconds round to hundredths (10.006 gives 00:00:10.01), and a short time code such as 1:2:3
    // is padded to two digits a field.
    const std::pair<const char*, std::optional<std::string>> rows[] = {
        {"90.5", "00:01:30.50"},
        {"0", "00:00:00.00"},
        {"00:01:30.50", "00:01:30.50"},
        {"1:2:3", "01:02:03.00"},
        {"10.006", "00:00:10.01"},
        {"-1", std::nullopt},
        {"soon", std::nullopt},
        {"", std::nullopt},
        {"1:x:3", std::nullopt},
        // Far past any end, and still past it.
        {"1e308", "277777:46:40.00"},
        {"999999999999999999999", "277777:46:40.00"},
        {"999999999999:00:00", "277777:46:40.00"},
    };
    for (const auto& [given, expected] : rows) {
        EXPECT_EQ(ReadTestStart(given), expected) << given;
    }
}

// A suggestion comes for a word one swap, deletion, insertion or change from a known name, or for
// the start of exactly one name. The start of two names (--delay) and a word near none give
// nullopt.
TEST(ClosestName, NamesWhatAMistypedWordWasMeantToBe) {
    const std::vector<std::string> options = {
        "--help",      "--delay-audio", "--delay-video", "--tempo", "--speed",
        "--test-from", "--copy-video",  "--dry-run",     "-y",      "--yes"};
    const std::vector<std::string> commands = {"probe", "fix", "suggest"};
    const struct {
        const char* typed;
        const std::vector<std::string>& known;
        std::optional<std::string> meant;
    } rows[] = {
        {"--delay-vidoe", options, "--delay-video"},  // two letters swapped
        {"--delayvideo", options, "--delay-video"},   // one left out
        {"--tempi", options, "--tempo"},              // one changed
        {"--dry", options, "--dry-run"},              // the start of one
        {"--copy", options, "--copy-video"},
        {"--delay", options, std::nullopt},  // the start of two
        {"--louder", options, std::nullopt},
        {"--spede", options, "--speed"},
        {"-", options, std::nullopt},
        {"sugest", commands, "suggest"},
        {"prob", commands, "probe"},
        {"fixx", commands, "fix"},
        {"play", commands, std::nullopt},
        {"x", commands, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ClosestName(row.typed, row.known), row.meant) << row.typed;
    }
    // A 100,000-letter word must still give no suggestion.
    EXPECT_EQ(ClosestName(std::string(100'000, 'f'), commands), std::nullopt);
}

TEST(ProgressLine, ShowsPercentTimeElapsedAndWhatIsLeft) {
    // With a quarter done after 10 s, the whole takes 10 / 0.25 = 40 s, so 30 are left. No
    // progress means no estimate, and more than the whole means nothing is left.
    EXPECT_EQ(RemainingSeconds(0.25, 10), 30);
    EXPECT_EQ(RemainingSeconds(0, 10), std::nullopt);
    EXPECT_EQ(RemainingSeconds(1.5, 10), 0);  // past the total: nothing left
    EXPECT_EQ(ClockText(7.4), "0:07");
    EXPECT_EQ(ClockText(760), "12:40");
    // Hours appear only from 3600 s on: 3723 s is 1 h, 2 min, 3 s.
    EXPECT_EQ(ClockText(3723), "1:02:03");

    // The view holds the percent, the time code reached, the elapsed seconds and the seconds left,
    // which may be absent.
    const ProgressView view{42, "00:00:25.20", 12, 16.4};
    // The bar is 28 wide; 42 % of 28 is 11.76, so it shows 11 marks. The 16.4 s left shows as
    // 0:16.
    EXPECT_EQ(ProgressBarLine(view),
              " 42% [###########                 ] 00:00:25.20  elapsed 0:12  left 0:16");
    EXPECT_EQ(ProgressPlainLine(view), "42% 00:00:25.20 elapsed 0:12 left 0:16");
    // An absent time left prints as "?".
    EXPECT_EQ(ProgressPlainLine({0, "00:00:00.00", 0, std::nullopt}),
              "0% 00:00:00.00 elapsed 0:00 left ?");
}

}  // namespace
}  // namespace orvanta::cli
