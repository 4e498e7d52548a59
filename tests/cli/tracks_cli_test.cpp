// orvanta-cli and the tracks of a file with several: probe --tracks lists them, and fix --track
// moves only the sound tracks named, with the real ffmpeg on a clip whose tracks beep at known
// times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/run_cli.h"
#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/track_clip.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The words of each line, split at runs of blanks.
std::vector<std::vector<std::string>> lineWords(const std::string& text) {
    // Returns one vector of words per line, in order; >> splits at any run of spaces or tabs.
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        std::istringstream words(line);
        // The entry is added before reading words, so a blank line still counts as an empty line,
        // which the line-count checks rely on.
        lines.emplace_back();
        for (std::string word; words >> word;) {
            lines.back().push_back(word);
        }
    }
    return lines;
}

// Every test in this suite runs once per container, with the parameter being the file extension.
class CliTracks : public ::testing::TestWithParam<const char*> {
protected:
    CliTracks() { folder.useRealEncoder(); }
    // GetParam() can be used in a member initializer, so each instance gets the track clip for its
    // own container.
    const fs::path source = TrackClip(GetParam());
    EncoderFolder folder;
};

TEST_P(CliTracks, ProbeListsEveryTrackInTextAndJson) {
    const Finished text = RunCli({"probe", "--tracks", source.string()});
    ASSERT_EQ(text.status, 0) << text.err;
    // MP4 stores text subtitles as mov_text and Matroska as SubRip, so the codec listed differs by
    // container.
    const std::string subtitleCodec = std::string(GetParam()) == ".mp4" ? "mov_text" : "subrip";

    // The picture starts the file; Matroska keeps the AAC encoder's priming as sound that starts
    // 21 ms before it, where MP4 marks it to be skipped.
    const bool mp4 = std::string(GetParam()) == ".mp4";
    // For example, Matroska lists both sound tracks at -0.021 s and MP4 at 0.000 s.
    const std::string soundStart = mp4 ? "0.000" : "-0.021";
    // ffmpeg's MP4 writer keeps no track titles.
    const std::string main = mp4 ? "-" : "Main";
    const std::string commentary = mp4 ? "-" : "Commentary";
    // One row of words per line: a header, the picture, the two sound tracks, then the subtitles.
    // "s" is the unit printed after each start, "-" marks a missing value, and the subtitles row
    // stops after channels/size.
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
        // Only as many leading words as expected are compared, so words after them are ignored; a
        // line with too few words gives a shorter head and fails.
        const std::vector<std::string> head(
            lines[i].begin(), lines[i].begin() + std::min(lines[i].size(), expected[i].size()));
        EXPECT_EQ(head, expected[i]) << text.out;
    }

    const Finished json = RunCli({"probe", "--tracks", "--json", source.string()});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json tracks = nlohmann::json::parse(json.out);
    // Four entries, one per track, indexed by track number.
    ASSERT_EQ(tracks.size(), 4u) << json.out;
    EXPECT_EQ(tracks[2]["track"], 2);
    EXPECT_EQ(tracks[2]["kind"], "sound");
    EXPECT_EQ(tracks[2]["language"], "fra");
    // MP4 keeps no titles, so the JSON gives null there instead of a string.
    EXPECT_EQ(tracks[2]["title"], mp4 ? nlohmann::json(nullptr) : nlohmann::json("Commentary"));
    EXPECT_EQ(tracks[2]["channels"], "mono");
    // A sound track has channels and a null size; the picture has a size.
    EXPECT_TRUE(tracks[2]["size"].is_null());
    EXPECT_EQ(tracks[0]["size"], "160x120");
    EXPECT_EQ(tracks[0]["start"], 0.0);
    EXPECT_EQ(tracks[3]["kind"], "subtitles");
    EXPECT_TRUE(tracks[0]["title"].is_null());
}

// Without --tracks the probe says what it always said.
TEST_P(CliTracks, ProbeWithoutTracksIsUnchanged) {
    const Finished plain = RunCli({"probe", source.string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("track"), std::string::npos);
    // The plain probe prints six lines, starting with the duration, and no track table.
    EXPECT_EQ(lineWords(plain.out).size(), 6u) << plain.out;
    EXPECT_EQ(plain.out.substr(0, 10), "Duration: ");
}

// A track that starts late is told so, to the millisecond.
TEST(CliTracksStart, ProbeTellsWhereALateTrackStarts) {
    EncoderFolder folder;
    folder.useRealEncoder();
    // The Matroska clip is read twice, the second time shifted 0.5 s with -itsoffset. Its picture
    // and first sound come from the first read and its second sound from the shifted one, all
    // copied, so the result has three tracks and no subtitles.
    const fs::path late = MakeClip(
        "track-clip-late.mkv", "-i " + ShellQuoted(TrackClip(".mkv").string()) +
                                   " -itsoffset 0.5 -i " + ShellQuoted(TrackClip(".mkv").string()) +
                                   " -map 0:0 -map 0:1 -map 1:2 -c copy");
    const Finished json = RunCli({"probe", "--tracks", "--json", late.string()});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json tracks = nlohmann::json::parse(json.out);
    ASSERT_EQ(tracks.size(), 3u) << json.out;
    // The difference between the two starts cancels any start the two sound tracks share, such as
    // Matroska's -0.021 s.
    EXPECT_NEAR(tracks[2]["start"].get<double>() - tracks[1]["start"].get<double>(), 0.5, 0.001)
        << json.out;
}

// The 0.2 s each row's options ask for.
constexpr double kShift = 0.2;
// A beep lands within a millisecond of where the shift puts it.
constexpr double kBeepTolerance = 0.001;

TEST_P(CliTracks, MovesOnlyTheChosenSoundTracks) {
    // Each row gives its options, the sound streams expected to move, the signed shift of those
    // streams, and whether the subtitles move along with the first moved track.
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::vector<int> moved;  // the sound streams that move
        double shift;            // how much later they play
        bool subtitlesMove;      // with the first moved track
    } rows[] = {
        {"first only", {"--track", "1", "--delay-video", "0.2"}, {1}, -kShift, true},
        {"second only", {"--track", "2", "--delay-audio", "0.2"}, {2}, kShift, true},
        {"both, subtitles on the picture",
         {"--track", "1,2", "--delay-video", "0.2", "--subtitles-with-picture"},
         {1, 2},
         -kShift,
         false},
        {"none: every sound, as always", {"--delay-audio", "0.2"}, {1, 2}, kShift, true},
    };
    // The source's subtitle cue starts on stream 3, for comparison with each output.
    const std::vector<double> sourceCues = SubtitleCueStarts(source, 3);
    ASSERT_EQ(sourceCues.size(), 2u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row writes the same output path; -y lets it overwrite the previous row's file.
        const fs::path output = folder.root() / ("out" + std::string(GetParam()));
        std::vector<std::string> arguments = {"fix", source.string(), output.string(),
                                              "--copy-video", "-y"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const Finished fixed = RunCli(arguments);
        ASSERT_EQ(fixed.status, 0) << fixed.err << fixed.out;
        // True for every row except the last, which starts with --delay-audio and names no track.
        const bool chosen = row.options[0] == "--track";
        if (chosen) {
            EXPECT_NE(fixed.out.find(row.subtitlesMove ? "The subtitles keep their place against"
                                                       : "The subtitles stay on the picture"),
                      std::string::npos)
                << fixed.out;
            // With --track, the picture's packets must be identical to the source's.
            EXPECT_TRUE(StreamPackets(output, 0) == StreamPackets(source, 0)) << "the picture";
        }
        for (const int stream : {1, 2}) {
            const bool moves =
                std::find(row.moved.begin(), row.moved.end(), stream) != row.moved.end();
            // Each sound stream has its own known beep times.
            const std::vector<double>& beeps = stream == 1 ? kMainBeeps : kCommentaryBeeps;
            // The beep is measured in the source, so the expected place rests on where it actually
            // is rather than on its listed time.
            const double before = BeepNear(source, stream, beeps[0]);
            if (moves) {
                // A moved track's beep must lie within 1 ms of its source place plus the row's
                // shift: 0.2 s earlier for --delay-video and 0.2 s later for --delay-audio.
                EXPECT_NEAR(BeepNear(output, stream, before + row.shift), before + row.shift,
                            kBeepTolerance)
                    << "sound " << stream;
            } else {
                // A track not named keeps its packets exactly as they were.
                EXPECT_TRUE(StreamPackets(output, stream) == StreamPackets(source, stream))
                    << "sound " << stream;
            }
        }
        const std::vector<double> cues = SubtitleCueStarts(output, 3);
        ASSERT_EQ(cues.size(), sourceCues.size());
        // Subtitles that stay on the picture keep their packets unchanged; subtitles that move are
        // checked by their second cue only when a track was named, and the last row checks only
        // how many cues there are.
        if (!row.subtitlesMove) {
            EXPECT_TRUE(StreamPackets(output, 3) == StreamPackets(source, 3)) << "the subtitles";
        } else if (chosen) {
            EXPECT_NEAR(cues[1], sourceCues[1] + row.shift, kBeepTolerance) << "the subtitles";
        }
    }
}

TEST_P(CliTracks, RefusesTracksItCannotMoveAndWritesNothing) {
    // Every row adds to "--delay-audio 0.2" and must be refused with the given text in the error.
    const struct {
        const char* name;
        std::vector<std::string> options;
        const char* said;
    } rows[] = {
        {"no such track", {"--track", "7", "--copy-video"}, "the source has no track 7"},
        {"the picture", {"--track", "0", "--copy-video"}, "track 0 is a picture track"},
        {"the subtitles", {"--track", "1,3", "--copy-video"}, "track 3 is a subtitles track"},
        {"not a number", {"--track", "two", "--copy-video"}, "--track takes track numbers"},
        {"the picture encoded", {"--track", "2"}, "--track needs --copy-video"},
        {"the picture's speed", {"--track", "2", "--copy-video", "--speed", "110"}, "--speed"},
        {"a test", {"--track", "2", "--copy-video", "--test-from", "1"}, "--test-from"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path output = folder.root() / ("refused" + std::string(GetParam()));
        std::vector<std::string> arguments = {"fix", source.string(), output.string(),
                                              "--delay-audio", "0.2"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        // Each row runs twice, once with --dry-run, and must be refused the same way both times.
        for (const bool dryRun : {false, true}) {
            std::vector<std::string> run = arguments;
            if (dryRun) {
                run.push_back("--dry-run");
            }
            const Finished refused = RunCli(run);
            EXPECT_EQ(refused.status, 2) << refused.err;
            EXPECT_NE(refused.err.find(row.said), std::string::npos) << refused.err;
            // Nothing goes to stdout: the refusal comes before any job is printed.
            EXPECT_TRUE(refused.out.empty()) << refused.out;
            EXPECT_FALSE(fs::exists(output));
        }
    }
}

// suggest measures the sound track named: here the second, 0.3 s late, where the first is in
// step with the flashes.
TEST(CliTracksSuggest, MeasuresTheSoundTrackNamed) {
    EncoderFolder folder;
    folder.useRealEncoder();
    // A clip whose first sound track is in step with its flashes and whose second is 0.3 s late.
    const fs::path clip = FlashesWithTwoSoundsClip(0.3);
    // Without --track the delay is 0, the first sound track's.
    const Finished first = RunCli({"suggest", clip.string(), "--json"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(nlohmann::json::parse(first.out)["delay"], 0.0) << first.out;

    const Finished second = RunCli({"suggest", clip.string(), "--track", "2"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("0.30 s too late"), std::string::npos) << second.out;
    // The suggested fix carries the track and --copy-video, which fix --track needs.
    EXPECT_NE(second.out.find("--delay-video 0.30 --track 2 --copy-video"), std::string::npos)
        << second.out;

    // Track 0, the picture, and track 5, which doesn't exist, are both refused with status 2, and
    // the message starts with the option and the number.
    for (const char* track : {"0", "5"}) {
        const Finished refused = RunCli({"suggest", clip.string(), "--track", track});
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find(std::string("--track ") + track + ": "), std::string::npos)
            << refused.err;
    }
}

// info.param + 1 skips the leading dot, naming the instances "mp4" and "mkv", because gtest test
// names cannot contain '.'.
INSTANTIATE_TEST_SUITE_P(Containers, CliTracks, ::testing::Values(".mp4", ".mkv"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace orvanta
