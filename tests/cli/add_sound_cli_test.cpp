// orvanta-cli add-sound with the real ffmpeg: another release's sound (the film's music and
// effects under French speech) added to a video whose sound is English, measured back against
// the music and effects both were made from.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/placement_error.h"
#include "support/recording_corpus.h"
#include "support/release_corpus.h"
#include "support/track_clip.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr int kRate = 48000;
// Within a millisecond, as replace-sound places its recording: far within a frame.
constexpr double kPlacementTolerance = 0.001;
// The video's tracks: picture, English, a commentary, subtitles.
constexpr int kVideoTracks = 4;
constexpr double kPal = 25 / 24.0;

Finished addSound(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "add-sound");
    return RunCli(arguments);
}

// The root mean square of the sound between two times.
double loudness(const std::vector<float>& sound, double from, double to) {
    double sum = 0;
    std::size_t count = 0;
    for (auto i = static_cast<std::size_t>(from * kRate);
         i < static_cast<std::size_t>(to * kRate) && i < sound.size(); ++i, ++count) {
        sum += double{sound[i]} * sound[i];
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

class CliAddSound : public ::testing::Test {
protected:
    CliAddSound() { folder.useRealEncoder(); }

    static fs::path bed() { return FilmBed(); }
    static fs::path french() { return FrenchDub(); }

    static fs::path video() { return EnglishVideoWithTracks(); }

    // A PAL transfer of the film from 2 s into it: a picture, then a tone as its first sound
    // track and the French as its second (stream 2).
    static fs::path palRelease() {
        const fs::path pal = ReleaseOf(french(), "cli-as-pal.mp4", {{2, kFilmSeconds}}, kPal);
        return MakeClip("cli-as-pal-tracks.mp4",
                        "-i " + ShellQuoted(pal.string()) +
                            " -f lavfi -i sine=frequency=440:duration=115 -map 0:v -map 1:a "
                            "-map 0:a -c:v copy -c:a:0 aac -c:a:1 copy");
    }

    EncoderFolder folder;
    const fs::path output = folder.root() / "with-french.mp4";
};

// A PAL transfer of the film, from 2 s into it, added to the video: the video's own tracks keep
// every packet, and the French sound lands within a millisecond from start to end.
TEST_F(CliAddSound, AddsAPalReleasesSoundWithinAMillisecondAndKeepsEveryTrack) {
    const Finished run = addSound({video().string(), palRelease().string(), output.string(),
                                   "--track", "2", "--language", "fre", "--title", "Français"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("The other sound plays 4.167 % faster than the video's (25 frames a "
                            "second for 24).\nVideo 0.000 s to ",
                            0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find(": the other's -1.920 s to "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The process completed successfully!"), std::string::npos) << run.out;
    for (int stream = 0; stream < kVideoTracks; ++stream) {
        // Compared whole, not printed: a track holds thousands of packets.
        EXPECT_TRUE(StreamPackets(output, stream) == StreamPackets(video(), stream)) << stream;
    }
    EXPECT_EQ(StreamTag(output, kVideoTracks, "language"), "fre");
    EXPECT_EQ(StreamTag(output, kVideoTracks, "handler_name"), "Français");
    const std::vector<float> added = StreamSound(output, kVideoTracks, kRate);
    const std::vector<float> clean = DecodedSound(bed(), kRate);
    for (const double at : {5.0, 60.0, 115.0}) {
        EXPECT_NEAR(PlacementError(added, clean, kRate, 0, 1, at), 0, kPlacementTolerance) << at;
    }
    // Before the release's start, silence.
    EXPECT_LT(loudness(added, 0, 1.9), 1e-4);
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

// A release that lacks 8 s of the film is silent there; one that holds 15 s more is cut there;
// either is in place on both sides.
TEST_F(CliAddSound, PlacesEachPieceSilentWhereTheReleaseLacksTheFilm) {
    const struct {
        const char* name;
        std::vector<ReleaseStretch> stretches;
        const char* words;            // said of the stretch, or empty
        std::vector<double> checked;  // video times the release holds
        double silentFrom;            // where it lacks the film, or 0
        double silentTo;
    } rows[] = {
        {"cli-as-cut.m4a",
         {{0, 50}, {58, kFilmSeconds}},
         "The other lacks the video's 50.",
         {20, 47, 60, 100},
         50.3,
         57.7},
        {"cli-as-scene.m4a",
         {{0, 60}, {0, 15, true}, {60, kFilmSeconds}},
         "",
         {20, 57, 63, 100},
         0,
         0},
    };
    const std::vector<float> clean = DecodedSound(bed(), kRate);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path other = ReleaseOf(french(), row.name, row.stretches, 1);
        const Finished run = addSound({video().string(), other.string(), output.string(), "-y"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(row.words), std::string::npos) << run.out;
        // Two pieces, a line each.
        std::size_t pieces = 0;
        for (std::size_t at = run.out.find("\nVideo "); at != std::string::npos;
             at = run.out.find("\nVideo ", at + 1)) {
            ++pieces;
        }
        EXPECT_EQ(pieces, 2u) << run.out;
        const std::vector<float> added = StreamSound(output, kVideoTracks, kRate);
        for (const double at : row.checked) {
            EXPECT_NEAR(PlacementError(added, clean, kRate, 0, 1, at), 0, kPlacementTolerance)
                << at;
        }
        if (row.silentTo > row.silentFrom) {
            EXPECT_LT(loudness(added, row.silentFrom, row.silentTo), 1e-4);
        }
        // No silence elsewhere: sound on either side of it.
        EXPECT_GT(loudness(added, 40, 48), 0.01);
        EXPECT_GT(loudness(added, 62, 70), 0.01);
    }
}

// Into Matroska from Matroska: the video's tracks keep their packets and times, the new track is
// FLAC with its language and title, and it holds the film just where the video's own sound does
// (Matroska keeps the AAC's first, primed packet at 0, so the film is heard a little late in both).
TEST_F(CliAddSound, WritesMatroskaWithTheNewTrackInFlac) {
    const fs::path english = DubbedSound(bed(), "film-english.wav", 21, "slt");
    const fs::path mkv = ReleaseOf(english, "cli-as-english.mkv", {{0, kFilmSeconds}}, 1);
    const fs::path other = ReleaseOf(french(), "cli-as-late.flac", {{7.5, kFilmSeconds}}, 1);
    const fs::path written = folder.root() / "with-french.mkv";
    const Finished run = addSound({mkv.string(), other.string(), written.string(), "--language",
                                   "fre", "--title", "Français"});
    ASSERT_EQ(run.status, 0) << run.err;
    // ReleaseOf puts the sound first, then the picture.
    for (int stream = 0; stream < 2; ++stream) {
        EXPECT_TRUE(StreamPackets(written, stream) == StreamPackets(mkv, stream)) << stream;
    }
    EXPECT_EQ(StreamTag(written, 2, "language"), "fre");
    EXPECT_EQ(StreamTag(written, 2, "title"), "Français");
    EXPECT_NE(CommandOutput("ffprobe -v error -select_streams 2 -show_entries stream=codec_name "
                            "-of csv=p=0 " +
                            ShellQuoted(written.string()))
                  .find("flac"),
              std::string::npos);
    const std::vector<float> clean = DecodedSound(bed(), kRate);
    const std::vector<float> own = StreamSound(written, 0, kRate);
    const std::vector<float> added = StreamSound(written, 2, kRate);
    for (const double at : {10.0, 60.0, 110.0}) {
        EXPECT_NEAR(PlacementError(added, clean, kRate, 0, 1, at),
                    PlacementError(own, clean, kRate, 0, 1, at), kPlacementTolerance)
            << at;
    }
}

TEST_F(CliAddSound, PrintsTheMeasurementAsJsonAndTheDryRunWritesNothing) {
    const fs::path other = ReleaseOf(french(), "cli-as-late.flac", {{7.5, kFilmSeconds}}, 1);
    const Finished run =
        addSound({video().string(), other.string(), output.string(), "--json", "--dry-run"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string firstLine = run.out.substr(0, run.out.find('\n'));
    const nlohmann::ordered_json found = nlohmann::ordered_json::parse(firstLine);
    std::vector<std::string> keys;
    for (const auto& [key, value] : found.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"found", "speed", "windows", "windowsMeasured", "pieces"}));
    EXPECT_EQ(found["speed"], 1.0);
    ASSERT_EQ(found["pieces"].size(), 1u);
    EXPECT_NEAR(found["pieces"][0]["offset"].get<double>(), -7.5, 0.001);
    EXPECT_EQ(found["pieces"][0]["from"], 0.0);
    EXPECT_GE(found["pieces"][0]["windows"].get<int>(), 100);
    const std::string line = run.out.substr(firstLine.size() + 1);
    EXPECT_NE(line.find("-map [added]"), std::string::npos) << line;
    EXPECT_NE(line.find("-c:4 aac"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(output));
    // An earlier file is kept unless -y is given.
    std::ofstream(output) << "earlier";
    const Finished kept = addSound({video().string(), other.string(), output.string()});
    EXPECT_EQ(kept.status, 2);
    EXPECT_NE(kept.err.find(" already exists; add -y to replace it"), std::string::npos)
        << kept.err;
    EXPECT_EQ(FileContents(output), "earlier");
}

// Another film's sound: exit status 6, and nothing written, not even over an earlier file.
TEST_F(CliAddSound, RefusesAnotherFilmsSoundAndWritesNothing) {
    const fs::path otherBed = MusicAndEffects("cli-as-other-bed.wav", 8, kFilmSeconds);
    const fs::path unrelated = ReleaseOf(DubbedSound(otherBed, "cli-as-other.wav", 34, "kal"),
                                         "cli-as-unrelated.m4a", {{0, kFilmSeconds}}, 1);
    std::ofstream(output) << "earlier";
    const Finished run = addSound({video().string(), unrelated.string(), output.string(), "-y"});
    EXPECT_EQ(run.status, 6) << run.err;
    EXPECT_EQ(run.out, "The other file's sound does not contain this video's sound.\n");
    EXPECT_EQ(FileContents(output), "earlier");
    EXPECT_FALSE(PendingFileIn(folder.root()));
    const Finished json =
        addSound({video().string(), unrelated.string(), output.string(), "--json"});
    EXPECT_EQ(json.status, 6);
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"({"found": false, "reason": "The other file's sound does )"
                                    R"(not contain this video's sound."})"));
}

// What cannot be added is refused before anything is measured, in words, with nothing written.
TEST_F(CliAddSound, RefusesATrackThatIsNoSoundAndABadLanguage) {
    const fs::path other = palRelease();
    const struct {
        std::vector<std::string> options;
        std::string words;
    } rows[] = {
        {{"--track", "0"},
         "orvanta-cli: --track 0: track 0 is a picture track; --track names sound tracks only.\n"},
        {{"--track", "7"},
         "orvanta-cli: --track 7: the source has no track 7 (its tracks are numbered 0 to 2: see "
         "probe --tracks).\n"},
        {{"--track", "one"},
         "orvanta-cli: --track takes a track number as probe --tracks lists them, not one\n"},
        {{"--language", "fr"},
         "orvanta-cli: --language fr: give the language as three small letters (ISO 639-2), such "
         "as fre, deu or spa.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words);
        std::vector<std::string> arguments = {video().string(), other.string(), output.string()};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const Finished run = addSound(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, row.words);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(output));
    }
}

}  // namespace
}  // namespace orvanta
