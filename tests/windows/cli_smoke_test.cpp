// orvanta-cli.exe as built for Windows, run under wine with the Windows ffmpeg.exe as its encoder
// (scripts/test-windows names it in ORVANTA_TEST_FFMPEG): its commands on generated clips, and
// their outputs' marks measured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/offset_corpus.h"
#include "support/placement_error.h"
#include "support/recording_corpus.h"
#include "support/sync_marks.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

struct Finished {
    int status;
    std::string output;  // what it printed on stdout
    std::string errors;  // and on stderr: the progress and the messages
};

// Runs orvanta-cli.exe through cmd.exe, as a Windows script would, with a wide command line:
// ARGUMENTS are UTF-8.
Finished cli(const std::string& arguments) {
    const fs::path output = ClipFolder() / "cli-output.txt";
    const fs::path errors = ClipFolder() / "cli-errors.txt";
    // cmd.exe drops the first and the last quote of a line that starts with one.
    const std::string command = "\"" + ShellQuoted(ORVANTA_CLI) + " " + arguments + " > " +
                                ShellQuoted(output.string()) + " 2> " +
                                ShellQuoted(errors.string()) + "\"";
    const int status = ::_wsystem(WideFromUtf8(command).c_str());
    return {status, FileContents(output), FileContents(errors)};
}

class WindowsCli : public ::testing::Test {
protected:
    WindowsCli() { folder.useRealEncoder(); }
    EncoderFolder folder;
    fs::path work = folder.root();
    // The sound 0.4 s behind the picture: flashes at 1, 3 and 5 s, beeps at 1.4, 3.4 and 5.4 s.
    const std::string soundLate =
        MakeClip("sound-late.mp4", MarkedClipArguments(6, {1, 3, 5}, {1.4, 3.4, 5.4}) + " -g 25")
            .string();
};

TEST_F(WindowsCli, ProbeReadsTheClip) {
    const Finished run = cli("probe " + ShellQuoted(soundLate));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.rfind("Duration: 00:00:06.0", 0), 0u) << run.output;
    for (const char* line : {"\nWidth: 160", "\nHeight: 120", "\nAudioBitrate: "}) {
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    }
}

// Encoding the picture again: each flash lands on its beep within one frame (25 fps).
TEST_F(WindowsCli, FixBringsLateSoundInStep) {
    const fs::path output = work / "fixed.mp4";
    const Finished run = cli("fix " + ShellQuoted(soundLate) + " " + ShellQuoted(output.string()) +
                             " --delay-video 0.4");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("The process completed successfully!"), std::string::npos)
        << run.output;
    const std::vector<double> distances = FlashToNearestBeep(output.string());
    ASSERT_EQ(distances.size(), 3u);
    for (const double distance : distances) {
        EXPECT_LT(std::abs(distance), 0.04) << "a beep this far from its flash";
    }
}

// Copying the picture moves it by exactly the delay against the sound, in both kinds of
// container: each beep stays where it was against its flash, less the 0.4 s, to the millisecond.
// (Both may start later together in Matroska, which keeps the sound's encoder delay as time.)
TEST_F(WindowsCli, CopyingThePictureMovesItToTheMillisecond) {
    const std::vector<double> sourceFlashes = FlashTimes(soundLate);
    // The silence after the last beep ends with the file, and is told as a fourth end.
    const std::vector<double> sourceBeeps = BeepTimes(soundLate);
    ASSERT_EQ(sourceFlashes.size(), 3u);
    ASSERT_EQ(sourceBeeps.size(), 4u);
    for (const char* name : {"copied.mkv", "copied.mp4"}) {
        const fs::path output = work / name;
        const Finished run = cli("fix " + ShellQuoted(soundLate) + " " +
                                 ShellQuoted(output.string()) + " --delay-video 0.4 --copy-video");
        ASSERT_EQ(run.status, 0) << name << "\n" << run.errors;
        const std::vector<double> flashes = FlashTimes(output.string());
        const std::vector<double> beeps = BeepTimes(output.string());
        ASSERT_EQ(flashes.size(), 3u) << name;
        ASSERT_EQ(beeps.size(), 4u) << name;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(beeps[i] - flashes[i], sourceBeeps[i] - sourceFlashes[i] - 0.4, 0.001)
                << name << ": beep " << i + 1;
        }
    }
}

// Names whose letters the ANSI code page lacks (wine's is 1252) reach the encoder whole, as the
// source and as the output.
TEST_F(WindowsCli, NamesOutsideTheCodePageReachTheEncoderWhole) {
    const fs::path source = work / u8"\u00dcberraschung \u6771\u4eac.mp4";
    fs::copy_file(soundLate, source, fs::copy_options::overwrite_existing);
    const fs::path output = work / u8"\u6771\u4eac \u00fcbermorgen.mp4";
    const std::string sourceName = ShellQuoted(Utf8FromWide(source.wstring()));
    const std::string outputName = ShellQuoted(Utf8FromWide(output.wstring()));
    for (const char* mode : {"", " --copy-video"}) {
        const Finished run =
            cli("fix " + sourceName + " " + outputName + " --delay-video 0.4 -y" + mode);
        ASSERT_EQ(run.status, 0) << mode << "\n" << run.errors;
        const Finished probe = cli("probe " + outputName);
        ASSERT_EQ(probe.status, 0) << mode << "\n" << probe.errors;
        EXPECT_EQ(probe.output.rfind("Duration: 00:00:0", 0), 0u) << mode << "\n" << probe.output;
    }
}

// Measuring against a copy whose sound is in step finds how early the source's sound comes.
TEST_F(WindowsCli, SuggestAgainstACopyInStep) {
    const double seconds = 30;
    const fs::path master = MakeClip(
        "master.mp4", InStepClipArguments(seconds, RandomMomentTimes(41, seconds, 25), "25"));
    const fs::path source = OutOfStepCopy(master, "sound-early.mp4", -1.25);
    const fs::path copy = DegradedCopy(master, "copy.mp4");
    const Finished run = cli("suggest " + ShellQuoted(source.string()) + " --reference " +
                             ShellQuoted(copy.string()) + " --json");
    ASSERT_EQ(run.status, 0) << run.errors;
    const nlohmann::json found = nlohmann::json::parse(run.output);
    EXPECT_EQ(found["found"], true);
    EXPECT_EQ(found["delayMode"], "audio");
    EXPECT_NEAR(found["delay"].get<double>(), 1.25, 0.015);
}

// A recording whose clock runs 145 ppm fast against the camera's is lined up and placed from the
// first frame to the last within a millisecond: the Windows ffmpeg.exe takes the drift out.
TEST_F(WindowsCli, ReplaceSoundPlacesADriftingRecording) {
    constexpr int kRate = 8000;
    // The Windows ffmpeg.exe speaks no numbers.
    const fs::path clean = NoiseBurstsOverATune("replace-clean.wav");
    CameraTake take{7.5, 48007, 30};
    const fs::path video = CameraClip(clean, "replace-camera.mp4", take, true);
    double recordingStart = 0;
    const fs::path recording = RecordingOf(clean, "replace-desk.flac", recordingStart, 50);
    const fs::path output = work / "with-desk.mkv";
    const Finished run =
        cli("replace-sound " + ShellQuoted(video.string()) + " " + ShellQuoted(recording.string()) +
            " " + ShellQuoted(output.string()) + " --json");
    ASSERT_EQ(run.status, 0) << run.errors;
    const nlohmann::json found = nlohmann::json::parse(run.output.substr(0, run.output.find('\n')));
    EXPECT_NEAR(found["recordingOffset"].get<double>(), take.start, 0.001);
    const std::vector<float> placed = DecodedSound(output, kRate);
    const std::vector<float> truth = DecodedSound(clean, kRate);
    for (const double at : {0.5, 14.0, 27.5}) {
        EXPECT_NEAR(PlacementError(placed, truth, kRate, take.start, take.speed(), at), 0, 0.001)
            << "at " << at << " s";
    }
}

}  // namespace
}  // namespace orvanta
