// orvanta-cli suggest with the real ffmpeg, and the fix it suggests applied.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "cli/run_cli.h"
#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/offset_corpus.h"
#include "support/sync_marks.h"
#include "support/test_platform.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class CliSuggest : public ::testing::Test {
protected:
    CliSuggest() { folder.useRealEncoder(); }
    EncoderFolder folder;
    // Length in seconds of the master clip.
    const double seconds = 30;
    // The master has picture and sound in step; the other clips in these tests are copies of it
    // moved or degraded.
    const fs::path master =
        MakeClip("suggest-master.mp4",
                 InStepClipArguments(seconds, RandomMomentTimes(41, seconds, 25), "25"));
};

// The suggestion, applied with orvanta-cli fix, puts every flash on its click.
TEST_F(CliSuggest, FindsTheOffsetAndItsFixPutsFlashesOnTheirClicks) {
    // The same clip with its sound 0.37 s late.
    const fs::path source = OutOfStepCopy(master, "suggest-late.mkv", 0.37);
    const Finished plain = RunCli({"suggest", source.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    // Only prefixes are checked, so any printed delay from 0.30 to 0.39 passes.
    EXPECT_NE(plain.out.find("The sound comes 0.3"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find(" s too late; confidence high, "), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Apply it with: orvanta-cli fix SOURCE OUTPUT --delay-video 0.3"),
              std::string::npos)
        << plain.out;

    const Finished json = RunCli({"suggest", source.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json found = nlohmann::json::parse(json.out);
    EXPECT_EQ(found["found"], true);
    // Late sound is fixed by delaying the picture, so the mode is "video".
    EXPECT_EQ(found["delayMode"], "video");
    EXPECT_NEAR(found["delay"].get<double>(), 0.37, 0.03);
    EXPECT_GE(found["confidence"].get<double>(), 0.75);
    EXPECT_GE(found["events"].get<int>(), 10);
    // Exactly zero: no drift is reported for a copy made from the same clock.
    EXPECT_EQ(found["driftPercent"].get<double>(), 0.0);

    const fs::path fixed = folder.root() / "fixed.mkv";
    // %.2f turns a delay near 0.37 into "0.37", the same two-decimal form the suggestion prints.
    char delay[16];
    std::snprintf(delay, sizeof delay, "%.2f", found["delay"].get<double>());
    const Finished fix = RunCli({"fix", source.string(), fixed.string(), "--delay-video", delay});
    ASSERT_EQ(fix.status, 0) << fix.err;
    // FlashToNearestBeep gives, for each flash in the fixed file, how far it is from the nearest
    // click; at least 10 must be found, each within 0.04 s.
    const std::vector<double> distances = FlashToNearestBeep(fixed.string());
    ASSERT_GE(distances.size(), 10u);
    for (const double distance : distances) {
        EXPECT_LE(std::abs(distance), 0.04) << "a click this far from its flash";
    }
}

TEST_F(CliSuggest, AgainstACopyInStep) {
    // Here the sound is 1.25 s early and is measured against a degraded copy that is in step.
    const fs::path source = OutOfStepCopy(master, "suggest-early.mp4", -1.25);
    const fs::path copy = DegradedCopy(master, "suggest-copy.mp4");
    const Finished json =
        RunCli({"suggest", source.string(), "--reference", copy.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json found = nlohmann::json::parse(json.out);
    // Early sound is fixed by delaying the sound, so the mode is "audio" with a positive delay.
    EXPECT_EQ(found["delayMode"], "audio");
    // Against a copy the tolerance is 0.015 s, half the 0.03 s allowed when measuring the source
    // alone.
    EXPECT_NEAR(found["delay"].get<double>(), 1.25, 0.015);
}

// A video in step is told so, with no options to apply and a delay of 0.
TEST_F(CliSuggest, InStepHasNothingToFix) {
    const fs::path copy = DegradedCopy(master, "suggest-copy.mp4");
    const Finished plain = RunCli({"suggest", master.string(), "--reference", copy.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    // The whole output is checked: no offset, confidence or command is printed.
    EXPECT_EQ(plain.out, "Sound and picture are in step; nothing to fix.\n");
    const Finished json =
        RunCli({"suggest", master.string(), "--reference", copy.string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json found = nlohmann::json::parse(json.out);
    EXPECT_EQ(found["found"], true);
    // nlohmann compares numbers by value across integer and floating types, so an integer 0 here
    // matches a printed 0.0.
    EXPECT_EQ(found["delay"], 0);
    EXPECT_EQ(found["driftPercent"], 0);
}

// The scratch folders of measuring runs in `temporary`.
std::vector<fs::path> scratchFolders(const fs::path& temporary) {
    // Looks only at the top level of `temporary`. directory_iterator gives no fixed order, so
    // comparing the vector as a whole is reliable only when it holds one folder.
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary)) {
        if (entry.path().filename().string().starts_with("orvanta-measure-")) {
            folders.push_back(entry.path());
        }
    }
    return folders;
}

// Starts `orvanta-cli suggest` on a long clip and returns once it measures.
void startLongSuggest(std::optional<ChildProcess>& child, const fs::path& temporary) {
    // static: the 120 s, 1280x720 clip is made on the first call only and reused on the second.
    static const std::string clip =
        MakeClip("cli-cancel.mp4",
                 "-f lavfi -i testsrc=size=1280x720:rate=25:duration=120 -f lavfi -i "
                 "sine=duration=120 -c:v libx264 -preset ultrafast -c:a aac")
            .string();
    // emplace destroys any earlier ChildProcess in `child` and starts a new one.
    child.emplace(std::vector<std::string>{ORVANTA_CLI, "suggest", clip});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits until the run has printed progress ("% " on stderr) and made its scratch folder, or
    // until 60 s pass. On timeout it returns anyway and leaves the failure to the caller's checks.
    while ((child->standardError().find("% ") == std::string::npos ||
            scratchFolders(temporary).empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        // Polls every 20 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A run killed outright cannot remove its scratch folder: the next run does. SIGQUIT cancels as
// Ctrl+C does, and the run removes its own.
TEST_F(CliSuggest, ScratchFoldersGoWithTheirRunOrWithTheNext) {
    // A private temporary folder, so the scratch folders of other runs don't change the counts.
    const fs::path temporary = folder.root() / "tmp";
    fs::create_directory(temporary);
    // Set before any child starts, so each run's scratch folder lands in `temporary`.
    SetEnvironment("TMPDIR", temporary.string());
    std::optional<ChildProcess> child;
    startLongSuggest(child, temporary);
    ASSERT_EQ(scratchFolders(temporary).size(), 1u) << child->standardError();
    // SIGKILL cannot be caught, so the run gets no chance to remove its folder, as the check after
    // it shows.
    child->signal(SIGKILL);
    child->wait();
    ASSERT_EQ(scratchFolders(temporary).size(), 1u);
    // This folder has the scratch prefix and must survive the next run's clean-up.
    fs::create_directory(temporary / "orvanta-measure-1-1");  // a process that still runs

    startLongSuggest(child, temporary);
    // Two folders: the new run's own and the one made above. The killed run's folder is gone.
    EXPECT_EQ(scratchFolders(temporary).size(), 2u) << "the killed run's folder is removed";
    child->signal(SIGQUIT);
    // 130 is 128 + 2, the exit status of a run interrupted by SIGINT, which is what Ctrl+C sends.
    EXPECT_EQ(child->wait(), 130) << child->standardError();
    // After cancelling, the run has removed its own folder, and only the one made above remains.
    EXPECT_EQ(scratchFolders(temporary), std::vector<fs::path>{temporary / "orvanta-measure-1-1"});
    // Restores the default temporary folder for later tests.
    UnsetEnvironment("TMPDIR");
}

// No suggestion is no failure of the program: exit status 6, and the reason.
TEST_F(CliSuggest, RefusesPlainlyWhatItCannotRead) {
    // Built like the master with a different seed and false as the last argument; suggest finds no
    // usable moments in it.
    const fs::path still =
        MakeClip("suggest-still.mp4",
                 InStepClipArguments(seconds, RandomMomentTimes(42, seconds, 25), "25", false));
    const Finished json = RunCli({"suggest", still.string(), "--json"});
    EXPECT_EQ(json.status, 6) << json.err;
    // The reason is compared as parsed JSON, so spacing and key order don't matter.
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json({{"found", false},
                              {"reason",
                               "No clear moments where sound and picture change together (a "
                               "clap, a hit, a flash). Use Play to judge by eye."}}));
    const Finished plain = RunCli({"suggest", still.string()});
    EXPECT_EQ(plain.status, 6);
    EXPECT_EQ(plain.out,
              "No clear moments where sound and picture change together (a clap, a hit, a flash). "
              "Use Play to judge by eye.\n");

    // Status 3 for a source that doesn't exist.
    EXPECT_EQ(RunCli({"suggest", (folder.root() / "missing.mp4").string()}).status, 3);

    // A copy without sound is named as the file that lacks it, not the source.
    const fs::path silent = MakeClip("suggest-silent-copy.mp4",
                                     "-i " + ShellQuoted(master.string()) + " -an -c:v copy");
    const Finished noSound = RunCli({"suggest", master.string(), "--reference", silent.string()});
    // Status 5, and the error names the silent copy between "### " marks rather than the source.
    EXPECT_EQ(noSound.status, 5);
    EXPECT_NE(noSound.err.find("\n### " + silent.string() + " ### \n"), std::string::npos)
        << noSound.err;
}

}  // namespace
}  // namespace orvanta
