#include <gtest/gtest.h>

#include "cli/progress_line.h"
#include "cli/settings_arguments.h"

namespace orvanta::cli {
namespace {

TEST(ReadSettingsArguments, FollowsTheControlsRulesAndSaysWhatItChanged) {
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
        {{"0", {}, "", {}},
         DelayMode::DelayAudio,
         "0.00",
         20,
         100,
         {"--delay-audio 0 is taken as 0.00", "--tempo  is taken as 20"}},
        // Finer than the windows: up to three decimals, for a drift of a fraction of a percent.
        {{{}, {}, "100.1", "95.904"}, DelayMode::DelayAudio, "0.00", 100.1, 95.904, {}},
        {{{}, {}, "900.5", "19.999"},
         DelayMode::DelayAudio,
         "0.00",
         800,
         20,
         {"--tempo 900.5 is taken as 800", "--speed 19.999 is taken as 20"}},
    };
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

TEST(ReadSettingsArguments, RefusesWhatTheControlsCannotHold) {
    for (const SettingsArguments& given :
         {SettingsArguments{"-1", {}, {}, {}}, SettingsArguments{"1.2.3", {}, {}, {}},
          SettingsArguments{{}, "1,5.5", {}, {}}, SettingsArguments{{}, {}, "150%", {}},
          SettingsArguments{{}, {}, {}, "-20"}, SettingsArguments{{}, {}, "100.1234", {}},
          SettingsArguments{{}, {}, "100.", {}}, SettingsArguments{{}, {}, {}, ".5"},
          SettingsArguments{{}, {}, {}, "1e2"}}) {
        EXPECT_TRUE(ReadSettingsArguments(given).error);
    }
}

TEST(ReadTestStart, TakesSecondsOrATimeCode) {
    const std::pair<const char*, std::optional<std::string>> rows[] = {
        {"90.5", "00:01:30.50"},  {"0", "00:00:00.00"},      {"00:01:30.50", "00:01:30.50"},
        {"1:2:3", "01:02:03.00"}, {"10.006", "00:00:10.01"}, {"-1", std::nullopt},
        {"soon", std::nullopt},   {"", std::nullopt},        {"1:x:3", std::nullopt},
    };
    for (const auto& [given, expected] : rows) {
        EXPECT_EQ(ReadTestStart(given), expected) << given;
    }
}

TEST(ProgressLine, ShowsPercentTimeElapsedAndWhatIsLeft) {
    EXPECT_EQ(RemainingSeconds(0.25, 10), 30);
    EXPECT_EQ(RemainingSeconds(0, 10), std::nullopt);
    EXPECT_EQ(RemainingSeconds(1.5, 10), 0);  // past the total: nothing left
    EXPECT_EQ(ClockText(7.4), "0:07");
    EXPECT_EQ(ClockText(760), "12:40");
    EXPECT_EQ(ClockText(3723), "1:02:03");

    const ProgressView view{42, "00:00:25.20", 12, 16.4};
    EXPECT_EQ(ProgressBarLine(view),
              " 42% [###########                 ] 00:00:25.20  elapsed 0:12  left 0:16");
    EXPECT_EQ(ProgressPlainLine(view), "42% 00:00:25.20 elapsed 0:12 left 0:16");
    EXPECT_EQ(ProgressPlainLine({0, "00:00:00.00", 0, std::nullopt}),
              "0% 00:00:00.00 elapsed 0:00 left ?");
}

}  // namespace
}  // namespace orvanta::cli
