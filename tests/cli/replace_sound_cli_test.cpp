// orvanta-cli replace-sound with the real ffmpeg: the example its help gives, its JSON, a
// refusal, and a given offset.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/recording_corpus.h"
#include "support/small_disk.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// `arguments` is taken by value, so the caller's vector is left as it was. The two inserts give
// {ORVANTA_CLI, "replace-sound", ...the caller's arguments}.
Finished cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ORVANTA_CLI);
    arguments.insert(arguments.begin() + 1, "replace-sound");
    return RunProgram(arguments);
}

class CliReplaceSound : public ::testing::Test {
protected:
    CliReplaceSound() { folder.useRealEncoder(); }
    EncoderFolder folder;
    // An 80 s clean sound; both the camera clip and the desk recording are made from it.
    const fs::path clean = CleanSound("cli-clean.wav", 11, 80);
    // The camera starts 7.5 s into the clean sound, its clock 145 ppm fast; the recording holds
    // the clean sound whole.
    CameraTake take{7.5, 48007, 30};
    // The camera clip takes the clean sound from 7.5 s, per `take`.
    const fs::path video = CameraClip(clean, "cli-camera.mp4", take, true);
    double recordingStart = 0;
    // The recording is 80 s long, the whole clean sound, so the camera's sound lies inside it.
    const fs::path recording = RecordingOf(clean, "cli-desk.wav", recordingStart, 80);
    // Nothing creates this path in the fixture, so tests can check whether a run wrote it.
    const fs::path output = folder.root() / "with-desk.mp4";
};

TEST_F(CliReplaceSound, SaysWhereTheRecordingStartsAndWritesTheVideo) {
    const Finished plain = cli({video.string(), recording.string(), output.string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // rfind with position 0 can match only at the start, so this checks that the output begins
    // with the offset, 7.50 s, which is take.start.
    EXPECT_EQ(plain.out.rfind("The recording starts 7.50", 0), 0u) << plain.out;
    // 145 ppm fast is 0.0145 %, so the printed drift begins "0.014".
    EXPECT_NE(plain.out.find(" s before the video and runs 0.014"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find(" % fast; confidence high, "), std::string::npos) << plain.out;
    // The report must end its agreement line and then print the completion message as the last
    // line.
    EXPECT_NE(plain.out.find(" windows agree.\nThe process completed successfully!\n"),
              std::string::npos)
        << plain.out;
    EXPECT_TRUE(fs::exists(output));
    // PendingFileIn must find nothing left in the folder once the video is written.
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

TEST_F(CliReplaceSound, PrintsTheMeasurementAsJson) {
    // --dry-run keeps this from writing the output, so only the measurement and the job are
    // printed.
    const Finished json = cli({video.string(), recording.string(), output.string(), "--json",
                               "--dry-run", "--keep-original-sound"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The first line is the JSON measurement; whatever follows the newline is the dry run's job.
    const std::string firstLine = json.out.substr(0, json.out.find('\n'));
    // ordered_json keeps keys in the order they were written; plain nlohmann::json sorts them,
    // which would defeat the key-order check below.
    const nlohmann::ordered_json found = nlohmann::ordered_json::parse(firstLine);
    EXPECT_EQ(found["found"], true);
    EXPECT_NEAR(found["recordingOffset"].get<double>(), take.start, 0.001);
    // A tolerance of 0.0005 percentage points is 5 ppm of the clock drift.
    EXPECT_NEAR(found["driftPercent"].get<double>(), (take.speed() - 1) * 100, 0.0005);
    EXPECT_GE(found["confidence"].get<double>(), 0.75);
    EXPECT_GE(found["windows"].get<int>(), 10);
    const std::vector<std::string> keys = {"found", "recordingOffset", "driftPercent", "confidence",
                                           "windows"};
    std::vector<std::string> written;
    // items() walks an ordered_json object in insertion order, so `written` lists the keys as the
    // program printed them.
    for (const auto& [key, value] : found.items()) {
        written.push_back(key);
    }
    EXPECT_EQ(written, keys);
    // The dry run names the job and writes nothing.
    const std::string line = json.out.substr(firstLine.size() + 1);
    // The dry run's job must copy the picture rather than re-encode it.
    EXPECT_NE(line.find("-c:v copy"), std::string::npos) << line;
    EXPECT_NE(line.find("title=Camera"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(CliReplaceSound, RefusesARecordingOfOtherSoundsAndWritesNothing) {
    double start = 0;
    // The recording is of a different clean sound, 60 s long, written as FLAC.
    const fs::path other =
        RecordingOf(CleanSound("cli-other.wav", 12, 60), "cli-other-desk.flac", start, 60);
    const Finished json = cli({video.string(), other.string(), output.string(), "--json"});
    // Status 6 means no match was found, as distinct from a failure of the program.
    EXPECT_EQ(json.status, 6) << json.err;
    // Comparing parsed JSON ignores spacing and key order.
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"({"found": false, "reason": "The recording does not )"
                                    R"(contain this video's sound."})"));
    // Without --json the reason alone is printed, on stdout.
    const Finished plain = cli({video.string(), other.string(), output.string()});
    EXPECT_EQ(plain.status, 6);
    EXPECT_EQ(plain.out, "The recording does not contain this video's sound.\n");
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

TEST_F(CliReplaceSound, AGivenOffsetSkipsTheMeasuring) {
    // A given offset with --dry-run: only the job is printed, and nothing is measured or written.
    const Finished given =
        cli({video.string(), recording.string(), output.string(), "--offset", "7.5", "--dry-run"});
    ASSERT_EQ(given.status, 0) << given.err;
    // No measurement: the command line only, the recording moved by 7.5 s of 48 kHz samples.
    EXPECT_EQ(given.out.find("The recording"), std::string::npos) << given.out;
    // 7.5 s × 48000 samples/s = 360000 samples trimmed from the recording's start.
    EXPECT_NE(given.out.find("atrim=start_sample=360000,"), std::string::npos) << given.out;
    // With no measurement there is no drift to correct, so no asetrate resampling appears.
    EXPECT_EQ(given.out.find("asetrate"), std::string::npos) << given.out;
    const Finished later =
        cli({video.string(), recording.string(), output.string(), "--offset", "-0.5", "--dry-run"});
    // A negative offset means the recording starts after the video; it is padded with 0.5 s ×
    // 48000 = 24000 samples of silence on all channels.
    EXPECT_NE(later.out.find("adelay=delays=24000S:all=1"), std::string::npos) << later.out;
    // A comma as the decimal mark is refused as a usage error, status 2.
    const Finished wrong =
        cli({video.string(), recording.string(), output.string(), "--offset", "7,5"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--offset takes seconds"), std::string::npos) << wrong.err;
    // An offset that leaves the recording outside the picture would write a silent track.
    for (const char* outside : {"99999", "1e308", "1e20", "-40"}) {
        const Finished refused =
            cli({video.string(), recording.string(), output.string(), "--offset", outside});
        EXPECT_EQ(refused.status, 2) << outside;
        EXPECT_NE(refused.err.find("lies wholly outside the picture"), std::string::npos)
            << outside << refused.err;
        EXPECT_FALSE(fs::exists(output)) << outside;
    }
    // One that leaves part of it silent writes the video and says where.
    const Finished part =
        cli({video.string(), recording.string(), output.string(), "--offset", "-20", "-y"});
    EXPECT_EQ(part.status, 0) << part.err;
    EXPECT_NE(part.out.find("The recording covers the picture from 20.0 s to "), std::string::npos)
        << part.out;
    EXPECT_NE(part.out.find("the sound is silent before 20.0 s."), std::string::npos) << part.out;
}

// A folder with a video's name is refused before anything is measured or written into it.
TEST_F(CliReplaceSound, AFolderAsTheOutputIsRefusedAtOnce) {
    // A directory whose name ends in .mp4, to check that the name alone is not taken as a file.
    const fs::path folderOutput = folder.root() / "dir.mp4";
    fs::create_directory(folderOutput);
    const Finished run = cli({video.string(), recording.string(), folderOutput.string(), "-y"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err,
              "orvanta-cli: " + folderOutput.string() + " is a folder; name the file to write\n");
    // Empty stdout shows the refusal came before any measuring.
    EXPECT_EQ(run.out, "");  // nothing measured
    // The refusal must leave the folder's contents untouched.
    EXPECT_TRUE(fs::is_empty(folderOutput));
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

// Room for the new video's media but not for its MP4 index: the job fails, names the full disk,
// and the earlier file stays whole.
TEST_F(CliReplaceSound, AFullDiskFailsAndKeepsTheEarlierFile) {
    // A first run with a given offset writes `output`; its size then serves as the measure for the
    // small disk.
    std::vector<std::string> arguments = {
        video.string(), recording.string(), output.string(), "--offset", "7.5", "-y"};
    ASSERT_EQ(cli(arguments).status, 0);
    // Index 2 is the output path only before the two inserts below shift everything; replacing it
    // first keeps the right element.
    arguments[2] = "DISK/earlier.mp4";
    // RunOnSmallDisk takes the full command line, so the program and subcommand that cli() would
    // add are put in by hand.
    arguments.insert(arguments.begin(), {ORVANTA_CLI, "replace-sound"});
    const SmallDiskRun run = RunOnSmallDisk(RoomWithoutTheIndex(output), arguments);
    // Status 5 is the failure reported for the full disk.
    EXPECT_EQ(run.finished.status, 5) << run.finished.out;
    EXPECT_NE(
        run.finished.err.find("The disk is full: the corrected video could not be written whole."),
        std::string::npos)
        << run.finished.err;
    // "earlier" is what the earlier file must still hold; on failure the message gives the size of
    // whatever replaced it.
    EXPECT_TRUE(run.earlierFile == "earlier")
        << "replaced by " << run.earlierFile.size() << " bytes";
    // Only the earlier file remains: no partial or pending output is left on the small disk.
    EXPECT_EQ(run.filesAfter, std::vector<std::string>{"earlier.mp4"});
}

}  // namespace
}  // namespace orvanta
