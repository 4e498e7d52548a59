// orvanta-cli replace-sound with the real ffmpeg: the example its help gives, its JSON, a
// refusal, and a given offset.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/recording_corpus.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

Finished cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ORVANTA_CLI);
    arguments.insert(arguments.begin() + 1, "replace-sound");
    return RunProgram(arguments);
}

class CliReplaceSound : public ::testing::Test {
protected:
    CliReplaceSound() { folder.useRealEncoder(); }
    EncoderFolder folder;
    const fs::path clean = CleanSound("cli-clean.wav", 11, 80);
    // The camera starts 7.5 s into the clean sound, its clock 145 ppm fast; the recording holds
    // the clean sound whole.
    CameraTake take{7.5, 48007, 30};
    const fs::path video = CameraClip(clean, "cli-camera.mp4", take, true);
    double recordingStart = 0;
    const fs::path recording = RecordingOf(clean, "cli-desk.wav", recordingStart, 80);
    const fs::path output = folder.root() / "with-desk.mp4";
};

TEST_F(CliReplaceSound, SaysWhereTheRecordingStartsAndWritesTheVideo) {
    const Finished plain = cli({video.string(), recording.string(), output.string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.rfind("The recording starts 7.50", 0), 0u) << plain.out;
    EXPECT_NE(plain.out.find(" s before the video and runs 0.014"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find(" % fast; confidence high, "), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find(" windows agree.\nThe process completed successfully!\n"),
              std::string::npos)
        << plain.out;
    EXPECT_TRUE(fs::exists(output));
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

TEST_F(CliReplaceSound, PrintsTheMeasurementAsJson) {
    const Finished json = cli({video.string(), recording.string(), output.string(), "--json",
                               "--dry-run", "--keep-original-sound"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string firstLine = json.out.substr(0, json.out.find('\n'));
    const nlohmann::ordered_json found = nlohmann::ordered_json::parse(firstLine);
    EXPECT_EQ(found["found"], true);
    EXPECT_NEAR(found["recordingOffset"].get<double>(), take.start, 0.001);
    EXPECT_NEAR(found["driftPercent"].get<double>(), (take.speed() - 1) * 100, 0.0005);
    EXPECT_GE(found["confidence"].get<double>(), 0.75);
    EXPECT_GE(found["windows"].get<int>(), 10);
    const std::vector<std::string> keys = {"found", "recordingOffset", "driftPercent", "confidence",
                                           "windows"};
    std::vector<std::string> written;
    for (const auto& [key, value] : found.items()) {
        written.push_back(key);
    }
    EXPECT_EQ(written, keys);
    // The dry run names the job and writes nothing.
    const std::string line = json.out.substr(firstLine.size() + 1);
    EXPECT_NE(line.find("-c:v copy"), std::string::npos) << line;
    EXPECT_NE(line.find("title=Camera"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(CliReplaceSound, RefusesARecordingOfOtherSoundsAndWritesNothing) {
    double start = 0;
    const fs::path other =
        RecordingOf(CleanSound("cli-other.wav", 12, 60), "cli-other-desk.flac", start, 60);
    const Finished json = cli({video.string(), other.string(), output.string(), "--json"});
    EXPECT_EQ(json.status, 6) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"({"found": false, "reason": "The recording does not )"
                                    R"(contain this video's sound."})"));
    const Finished plain = cli({video.string(), other.string(), output.string()});
    EXPECT_EQ(plain.status, 6);
    EXPECT_EQ(plain.out, "The recording does not contain this video's sound.\n");
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

TEST_F(CliReplaceSound, AGivenOffsetSkipsTheMeasuring) {
    const Finished given =
        cli({video.string(), recording.string(), output.string(), "--offset", "7.5", "--dry-run"});
    ASSERT_EQ(given.status, 0) << given.err;
    // No measurement: the command line only, the recording moved by 7.5 s of 48 kHz samples.
    EXPECT_EQ(given.out.find("The recording"), std::string::npos) << given.out;
    EXPECT_NE(given.out.find("atrim=start_sample=360000,"), std::string::npos) << given.out;
    EXPECT_EQ(given.out.find("asetrate"), std::string::npos) << given.out;
    const Finished later =
        cli({video.string(), recording.string(), output.string(), "--offset", "-0.5", "--dry-run"});
    EXPECT_NE(later.out.find("adelay=delays=24000S:all=1"), std::string::npos) << later.out;
    const Finished wrong =
        cli({video.string(), recording.string(), output.string(), "--offset", "7,5"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--offset takes seconds"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace orvanta
