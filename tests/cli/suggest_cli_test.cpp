// orvanta-cli suggest with the real ffmpeg, and the fix it suggests applied.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/offset_corpus.h"
#include "support/sync_marks.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

Finished cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ORVANTA_CLI);
    return RunProgram(arguments);
}

class CliSuggest : public ::testing::Test {
protected:
    CliSuggest() { folder.useRealEncoder(); }
    EncoderFolder folder;
    const double seconds = 30;
    const fs::path master =
        MakeClip("suggest-master.mp4",
                 InStepClipArguments(seconds, RandomMomentTimes(41, seconds, 25), "25"));
};

// The suggestion, applied with orvanta-cli fix, puts every flash on its click.
TEST_F(CliSuggest, FindsTheOffsetAndItsFixPutsFlashesOnTheirClicks) {
    const fs::path source = OutOfStepCopy(master, "suggest-late.mkv", 0.37);
    const Finished plain = cli({"suggest", source.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("The sound comes 0.3"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find(" s too late; confidence high, "), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Apply it with: orvanta-cli fix SOURCE OUTPUT --delay-video 0.3"),
              std::string::npos)
        << plain.out;

    const Finished json = cli({"suggest", source.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json found = nlohmann::json::parse(json.out);
    EXPECT_EQ(found["found"], true);
    EXPECT_EQ(found["delayMode"], "video");
    EXPECT_NEAR(found["delay"].get<double>(), 0.37, 0.03);
    EXPECT_GE(found["confidence"].get<double>(), 0.75);
    EXPECT_GE(found["events"].get<int>(), 10);
    EXPECT_EQ(found["driftPercent"].get<double>(), 0.0);

    const fs::path fixed = folder.root() / "fixed.mkv";
    char delay[16];
    std::snprintf(delay, sizeof delay, "%.2f", found["delay"].get<double>());
    const Finished fix = cli({"fix", source.string(), fixed.string(), "--delay-video", delay});
    ASSERT_EQ(fix.status, 0) << fix.err;
    const std::vector<double> distances = FlashToNearestBeep(fixed.string());
    ASSERT_GE(distances.size(), 10u);
    for (const double distance : distances) {
        EXPECT_LE(std::abs(distance), 0.04) << "a click this far from its flash";
    }
}

TEST_F(CliSuggest, AgainstACopyInStep) {
    const fs::path source = OutOfStepCopy(master, "suggest-early.mp4", -1.25);
    const fs::path copy = DegradedCopy(master, "suggest-copy.mp4");
    const Finished json = cli({"suggest", source.string(), "--reference", copy.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json found = nlohmann::json::parse(json.out);
    EXPECT_EQ(found["delayMode"], "audio");
    EXPECT_NEAR(found["delay"].get<double>(), 1.25, 0.015);
}

// A video in step is told so, with no options to apply and a delay of 0.
TEST_F(CliSuggest, InStepHasNothingToFix) {
    const fs::path copy = DegradedCopy(master, "suggest-copy.mp4");
    const Finished plain = cli({"suggest", master.string(), "--reference", copy.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "Sound and picture are in step; nothing to fix.\n");
    const Finished json = cli({"suggest", master.string(), "--reference", copy.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json found = nlohmann::json::parse(json.out);
    EXPECT_EQ(found["found"], true);
    EXPECT_EQ(found["delay"], 0);
    EXPECT_EQ(found["driftPercent"], 0);
}

// No suggestion is no failure of the program: exit status 6, and the reason.
TEST_F(CliSuggest, RefusesPlainlyWhatItCannotRead) {
    const fs::path still =
        MakeClip("suggest-still.mp4",
                 InStepClipArguments(seconds, RandomMomentTimes(42, seconds, 25), "25", false));
    const Finished json = cli({"suggest", still.string(), "--json"});
    EXPECT_EQ(json.status, 6) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json({{"found", false},
                              {"reason",
                               "No clear moments where sound and picture change together (a "
                               "clap, a hit, a flash). Use Play to judge by eye."}}));
    const Finished plain = cli({"suggest", still.string()});
    EXPECT_EQ(plain.status, 6);
    EXPECT_EQ(plain.out,
              "No clear moments where sound and picture change together (a clap, a hit, a flash). "
              "Use Play to judge by eye.\n");

    EXPECT_EQ(cli({"suggest", (folder.root() / "missing.mp4").string()}).status, 3);
}

}  // namespace
}  // namespace orvanta
