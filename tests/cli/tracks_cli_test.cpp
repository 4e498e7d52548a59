// orvanta-cli and the tracks of a file with several: probe --tracks lists them, and fix --track
// moves only the sound tracks named, with the real ffmpeg on a clip whose tracks beep at known
// times.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/track_clip.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

Finished cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ORVANTA_CLI);
    return RunProgram(arguments);
}

// The words of each line, split at runs of blanks.
std::vector<std::vector<std::string>> lineWords(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        std::istringstream words(line);
        lines.emplace_back();
        for (std::string word; words >> word;) {
            lines.back().push_back(word);
        }
    }
    return lines;
}

class CliTracks : public ::testing::TestWithParam<const char*> {
protected:
    CliTracks() { folder.useRealEncoder(); }
    const fs::path source = TrackClip(GetParam());
    EncoderFolder folder;
};

TEST_P(CliTracks, ProbeListsEveryTrackInTextAndJson) {
    const Finished text = cli({"probe", "--tracks", source.string()});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string subtitleCodec = std::string(GetParam()) == ".mp4" ? "mov_text" : "subrip";

    // The picture starts the file; Matroska keeps the AAC encoder's priming as sound that starts
    // 21 ms before it, where MP4 marks it to be skipped.
    const bool mp4 = std::string(GetParam()) == ".mp4";
    const std::string soundStart = mp4 ? "0.000" : "-0.021";
    // ffmpeg's MP4 writer keeps no track titles.
    const std::string main = mp4 ? "-" : "Main";
    const std::string commentary = mp4 ? "-" : "Commentary";
    const std::vector<std::vector<std::string>> expected = {
        {"track", "kind", "codec", "language", "channels/size", "start", "title"},
        {"0", "picture", "h264", "-", "160x120", "0.000", "s", "-"},
        {"1", "sound", "aac", "eng", "mono", soundStart, "s", main},
        {"2", "sound", "aac", "fra", "mono", soundStart, "s", commentary},
        {"3", "subtitles", subtitleCodec, "eng", "-"},
    };
    const std::vector<std::vector<std::string>> lines = lineWords(text.out);
    ASSERT_EQ(lines.size(), expected.size()) << text.out;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> head(
            lines[i].begin(), lines[i].begin() + std::min(lines[i].size(), expected[i].size()));
        EXPECT_EQ(head, expected[i]) << text.out;
    }

    const Finished json = cli({"probe", "--tracks", "--json", source.string()});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json tracks = nlohmann::json::parse(json.out);
    ASSERT_EQ(tracks.size(), 4u) << json.out;
    EXPECT_EQ(tracks[2]["track"], 2);
    EXPECT_EQ(tracks[2]["kind"], "sound");
    EXPECT_EQ(tracks[2]["language"], "fra");
    EXPECT_EQ(tracks[2]["title"], mp4 ? nlohmann::json(nullptr) : nlohmann::json("Commentary"));
    EXPECT_EQ(tracks[2]["channels"], "mono");
    EXPECT_TRUE(tracks[2]["size"].is_null());
    EXPECT_EQ(tracks[0]["size"], "160x120");
    EXPECT_EQ(tracks[0]["start"], 0.0);
    EXPECT_EQ(tracks[3]["kind"], "subtitles");
    EXPECT_TRUE(tracks[0]["title"].is_null());
}

// Without --tracks the probe says what it always said.
TEST_P(CliTracks, ProbeWithoutTracksIsUnchanged) {
    const Finished plain = cli({"probe", source.string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("track"), std::string::npos);
    EXPECT_EQ(lineWords(plain.out).size(), 6u) << plain.out;
    EXPECT_EQ(plain.out.substr(0, 10), "Duration: ");
}

// A track that starts late is told so, to the millisecond.
TEST(CliTracksStart, ProbeTellsWhereALateTrackStarts) {
    EncoderFolder folder;
    folder.useRealEncoder();
    const fs::path late = MakeClip(
        "track-clip-late.mkv", "-i " + ShellQuoted(TrackClip(".mkv").string()) +
                                   " -itsoffset 0.5 -i " + ShellQuoted(TrackClip(".mkv").string()) +
                                   " -map 0:0 -map 0:1 -map 1:2 -c copy");
    const Finished json = cli({"probe", "--tracks", "--json", late.string()});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json tracks = nlohmann::json::parse(json.out);
    ASSERT_EQ(tracks.size(), 3u) << json.out;
    EXPECT_NEAR(tracks[2]["start"].get<double>() - tracks[1]["start"].get<double>(), 0.5, 0.001)
        << json.out;
}

INSTANTIATE_TEST_SUITE_P(Containers, CliTracks, ::testing::Values(".mp4", ".mkv"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace orvanta
