// orvanta-cli fix --map with the real ffmpeg: a source whose sound lost and gained stretches,
// written in step piece by piece, and the maps and options it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/run_cli.h"
#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/map_corpus.h"
#include "support/placement_error.h"
#include "support/recording_corpus.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Length in seconds of the source video: the fixed file's decoded sound must last this long to
// within 0.03 s, and the run from 6 s must last kSeconds - 6 = 18 s.
constexpr double kSeconds = 24;
// Sample rate the sound is decoded at for comparison; each length in samples is divided by it to
// get seconds.
constexpr int kRate = 8000;

// Writes `text` to `name` in ClipFolder(), replacing any file of that name, and returns its path;
// the unnamed ofstream is closed at the end of the statement, so the text is on disk before the
// path is returned.
fs::path mapFile(const std::string& name, const std::string& text) {
    const fs::path path = ClipFolder() / name;
    std::ofstream(path) << text;
    return path;
}

class CliFixMap : public ::testing::Test {
protected:
    // The constructor body runs only after every member has been built, so the call reaches a
    // constructed folder.
    CliFixMap() { folder.useRealEncoder(); }

    // Late by 0.3 s, 0.4 s of sound lost at 8 s, 0.9 s of other sound left in at 16 s.
    const SyncMap truth{{{0, 0.3}, {8, -0.1}, {16, 0.8}}};
    // The clean sound runs kSeconds + 30 = 54 s, longer than the 24 s video built from it.
    const fs::path clean = CleanSound("fix-map-clean.wav", 13, kSeconds + 30);
    // The source's sound is the clean sound moved by each piece of `truth`, so a map with the same
    // pieces should undo it exactly.
    const fs::path source = VideoOutOfStepBy(clean, truth, kSeconds, "fix-map-source.mp4");
    EncoderFolder folder;
};

TEST_F(CliFixMap, WritesEachPieceInStep) {
    // The map gives the same three pieces as `truth`, so every stretch of the output should line
    // up with the clean sound.
    const fs::path map = mapFile("fix-map.json",
                                 R"({"pieces": [{"from": 0, "soundLate": 0.3},
                                     {"from": 8, "soundLate": -0.1},
                                     {"from": 16, "soundLate": 0.8}]})");
    const fs::path output = folder.root() / "fixed.mkv";
    const Finished fixed =
        RunCli({"fix", source.string(), output.string(), "--map", map.string(), "--copy-video"});
    ASSERT_EQ(fixed.status, 0) << fixed.err << fixed.out;
    const std::vector<float> corrected = DecodedSound(output, kRate);
    const std::vector<float> truthSound = DecodedSound(clean, kRate);
    // The output keeps the source's length: the fix moves sound within the 24 s and neither
    // lengthens nor shortens it.
    EXPECT_NEAR(static_cast<double>(corrected.size()) / kRate, kSeconds, 0.03);
    // Two times in each piece, 0 to 8, 8 to 16 and 16 to 24 s; 8.6 and 16.6 fall 0.6 s after a
    // change, close to where a wrong boundary would show.
    for (const double at : {0.5, 4.0, 8.6, 12.0, 16.6, 20.0}) {
        // The argument 0 here matches the 6 passed in the test run below, where it equals the
        // --test-from start.
        EXPECT_NEAR(PlacementError(corrected, truthSound, kRate, 0, 1, at), 0, 0.001)
            << "at " << at << " s";
    }

    // A test from 6 s: the rest of the video, its time 0 the source's picture at 6 s.
    const fs::path test = folder.root() / "test.mp4";
    // Same map, but only from picture time 6 s onward.
    const Finished tested = RunCli({"fix", source.string(), test.string(), "--map", map.string(),
                                    "--copy-video", "--test-from", "6"});
    ASSERT_EQ(tested.status, 0) << tested.err << tested.out;
    const std::vector<float> testSound = DecodedSound(test, kRate);
    EXPECT_NEAR(static_cast<double>(testSound.size()) / kRate, kSeconds - 6, 0.03);
    // Adding the 6 s start gives source times 6.2, 8.6, 12, 16.6 and 20 s: one in the first piece,
    // two in the second and two in the third.
    for (const double at : {0.2, 2.6, 6.0, 10.6, 14.0}) {
        EXPECT_NEAR(PlacementError(testSound, truthSound, kRate, 6, 1, at), 0, 0.001)
            << "test at " << at << " s";
    }
}

// A map of one piece is the delay it stands for: the same job as --delay-video.
TEST_F(CliFixMap, OnePieceIsADelay) {
    // One piece from 0 with soundLate 0.3, which should match --delay-video 0.30 below.
    const fs::path map =
        mapFile("one-piece.json", R"({"pieces": [{"from": 0, "soundLate": 0.3}]})");
    // With --dry-run both runs print their job without writing out.mp4, so the two printed jobs
    // can be compared as text.
    const Finished byMap = RunCli(
        {"fix", source.string(), "out.mp4", "--map", map.string(), "--copy-video", "--dry-run"});
    const Finished byDelay = RunCli(
        {"fix", source.string(), "out.mp4", "--delay-video", "0.30", "--copy-video", "--dry-run"});
    ASSERT_EQ(byMap.status, 0) << byMap.err;
    // The printed jobs must be identical, not merely alike.
    EXPECT_EQ(byMap.out, byDelay.out);
}

TEST_F(CliFixMap, RefusesBadMapsAndOptionsAndWritesNothing) {
    // Each case gives a label for failure messages, the map's text, extra options added after
    // --map, and text the error output must contain.
    const struct {
        const char* name;
        std::string mapText;
        std::vector<std::string> more;
        const char* said;
    } cases[] = {
        {"pieces out of order",
         R"({"pieces": [{"from": 0, "soundLate": 0}, {"from": 9, "soundLate": 1},
             {"from": 5, "soundLate": 0}]})",
         {},
         "Piece 3"},
        {"a piece after the end",
         R"({"pieces": [{"from": 0, "soundLate": 0}, {"from": 30, "soundLate": 1}]})",
         {},
         "Piece 2"},
        {"not a number", R"({"pieces": [{"from": 0, "soundLate": "late"}]})", {}, "soundLate"},
        {"with a delay",
         R"({"pieces": [{"from": 0, "soundLate": 0}]})",
         {"--delay-audio", "1"},
         "--delay-audio"},
        {"a test after the end",
         R"({"pieces": [{"from": 0, "soundLate": 0}, {"from": 9, "soundLate": 1}]})",
         {"--test-from", "30"},
         "--test-from"},
    };
    // Every case reuses refused.json and refused.mp4; the map file is overwritten each time, and
    // the output must never appear. The cases name piece 3 (from 5 after 9), piece 2 (from 30 past
    // the 24 s end), a soundLate given as a string, --map with --delay-audio, and a test start
    // past the end.
    for (const auto& c : cases) {
        const fs::path map = mapFile("refused.json", c.mapText);
        const fs::path output = folder.root() / "refused.mp4";
        std::vector<std::string> arguments = {"fix", source.string(), output.string(), "--map",
                                              map.string()};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        const Finished refused = RunCli(arguments);
        // Status 2 is how the program refuses a map or an option here.
        EXPECT_EQ(refused.status, 2) << c.name << ": " << refused.err;
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << c.name << ": " << refused.err;
        // A refusal must come before ffmpeg writes anything.
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
}

}  // namespace
}  // namespace orvanta
