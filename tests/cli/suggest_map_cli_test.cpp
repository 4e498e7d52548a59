// orvanta-cli suggest --map with the real ffmpeg: a video whose sound jumps where stretches were
// lost or repeated, against a smaller, worse copy in step.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/run_cli.h"
#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/offset_corpus.h"
#include "support/recording_corpus.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr double kSeconds = 120;
constexpr double kFrame = 0.04;

// A piece of the truth: from picture time `from`, the sound comes `soundLate` late.
struct TruePiece {
    double from;
    double soundLate;
};

class CliSuggestMap : public ::testing::Test {
protected:
    CliSuggestMap() { folder.useRealEncoder(); }

    // Flashes at random moments over speech and a tune (silent from 48 to 57.6 s), in step.
    static fs::path master() {
        const fs::path picture = MakeClip(
            "map-picture.mp4",
            InStepClipArguments(kSeconds, RandomMomentTimes(7, kSeconds, 25), "25", true, false));
        return MakeClip("map-master.mp4",
                        "-i " + ShellQuoted(picture.string()) + " -i " +
                            ShellQuoted(CleanSound("map-clean.wav", 5, kSeconds).string()) +
                            " -map 0:v -map 1:a -c:v copy -c:a aac -shortest");
    }

    // The master's picture with its sound late by 0.3 s up to 40 s of its own time, where 0.5 s
    // of it was lost (-0.2 s from picture time 40.5), and at 80.3 s 0.8 s came again (0.6 s from
    // picture time 79.7).
    static fs::path jumpingSource() {
        const std::string clean = CleanSound("map-clean.wav", 5, kSeconds).string();
        const fs::path sound = MakeClip(
            "map-jumping.wav", "-i " + ShellQuoted(clean) +
                                   " -filter_complex \"[0:a]asplit=3[x][y][z];"
                                   "[x]atrim=0:40,asetpts=PTS-STARTPTS,adelay=300:all=1[a];"
                                   "[y]atrim=40.5:80.5,asetpts=PTS-STARTPTS[b];"
                                   "[z]atrim=79.7:120,asetpts=PTS-STARTPTS[c];"
                                   "[a][b][c]concat=n=3:v=0:a=1[out]\" -map \"[out]\"");
        return MakeClip("map-jumping.mkv", "-i " + ShellQuoted(master().string()) + " -i " +
                                               ShellQuoted(sound.string()) +
                                               " -map 0:v -map 1:a -c:v copy -c:a aac");
    }

    EncoderFolder folder;
};

TEST_F(CliSuggestMap, FindsEveryJumpAndWritesTheMapItPrints) {
    const fs::path copy = DegradedCopy(master(), "map-copy.mp4");
    const fs::path map = ClipFolder() / "jumping-map.json";
    fs::remove(map);
    const Finished found = RunCli({"suggest", jumpingSource().string(), "--reference",
                                   copy.string(), "--map", map.string(), "--json"});
    ASSERT_EQ(found.status, 0) << found.err << found.out;
    const nlohmann::json printed = nlohmann::json::parse(found.out);
    const nlohmann::json written = nlohmann::json::parse(textOf(map));
    EXPECT_EQ(printed["pieces"], written["pieces"]);
    const TruePiece truth[] = {{0, 0.3}, {40.5, -0.2}, {79.7, 0.6}};
    ASSERT_EQ(written["pieces"].size(), std::size(truth)) << written.dump();
    for (std::size_t i = 0; i < std::size(truth); ++i) {
        const nlohmann::json& piece = written["pieces"][i];
        EXPECT_NEAR(piece["from"].get<double>(), truth[i].from, 0.5) << written.dump();
        EXPECT_NEAR(piece["soundLate"].get<double>(), truth[i].soundLate, kFrame) << written.dump();
        EXPECT_NEAR(piece.value("driftPercent", 0.0), 0, 0.01) << written.dump();
    }

    // In words: the table, one line a piece, and where the map went.
    const Finished words = RunCli(
        {"suggest", jumpingSource().string(), "--reference", copy.string(), "--map", map.string()});
    ASSERT_EQ(words.status, 0) << words.err;
    EXPECT_NE(words.out.find("sound late"), std::string::npos) << words.out;
    char secondFrom[32];
    std::snprintf(secondFrom, sizeof secondFrom, "0:%06.3f",
                  written["pieces"][1]["from"].get<double>());
    EXPECT_NE(words.out.find(std::string(secondFrom) + "    1:"), std::string::npos) << words.out;
    EXPECT_NE(words.out.find("Wrote the map to " + map.string() + "."), std::string::npos)
        << words.out;
}

TEST_F(CliSuggestMap, AVideoInStepIsOnePieceWithNothingToFix) {
    const fs::path copy = DegradedCopy(master(), "map-copy.mp4");
    const fs::path map = ClipFolder() / "in-step-map.json";
    const Finished found = RunCli({"suggest", master().string(), "--reference", copy.string(),
                                   "--map", map.string(), "--json"});
    ASSERT_EQ(found.status, 0) << found.err << found.out;
    const nlohmann::json written = nlohmann::json::parse(textOf(map));
    ASSERT_EQ(written["pieces"].size(), 1u) << written.dump();
    EXPECT_NEAR(written["pieces"][0]["soundLate"].get<double>(), 0, kFrame / 2);
    EXPECT_EQ(nlohmann::json::parse(found.out)["delay"], 0.0) << found.out;
}

TEST_F(CliSuggestMap, AMapNeedsACopy) {
    const Finished refused = RunCli({"suggest", master().string(), "--map", "map.json"});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("--reference"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists("map.json"));
}

}  // namespace
}  // namespace orvanta
