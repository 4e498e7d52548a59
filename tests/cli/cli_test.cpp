// orvanta-cli as a user and a script meet it: the real program, the real ffmpeg on generated
// clips (the fake encoder only where a transcript must be exact), real signals.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/run_cli.h"
#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/small_disk.h"
#include "support/sync_marks.h"

namespace orvanta {
namespace {

using testing::RunCli;

namespace fs = std::filesystem;
using testing::EncoderFolder;
using testing::FileContents;
using testing::Finished;
using testing::MakeClip;
using testing::PendingFileIn;
using testing::RunProgram;

// Whether an encoder whose command line mentions `text` runs (it names its output there).
bool encoderMentioning(const std::string& text) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string commandLine = FileContents(entry.path() / "cmdline");
        const std::string program = commandLine.substr(0, commandLine.find('\0'));
        if (program.ends_with("client.exe") && commandLine.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

const std::string kSoundLate =
    MakeClip("cli-sound-late.mp4", testing::MarkedClipArguments(6, {1, 3, 5}, {1.5, 3.5, 5.5}))
        .string();

const std::string kSilent =
    MakeClip("cli-silent.mp4", "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v libx264")
        .string();
const std::string kPictureless =
    MakeClip("cli-pictureless.mkv", "-f lavfi -i sine=duration=2 -c:a libvorbis").string();

// Four seconds with a chapter from 1 to 3 s; its list is written into `work`.
std::string chapteredClip(const fs::path& work) {
    const fs::path chapters = work / "chapters.txt";
    std::ofstream(chapters) << ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=3000\n"
                               "title=Beach\n";
    return MakeClip("cli-chapters.mkv",
                    "-f lavfi -i testsrc=size=160x120:rate=25:duration=4 -f lavfi -i "
                    "sine=duration=4 -i " +
                        testing::ShellQuoted(chapters.string()) +
                        " -map 0:v -map 1:a -map_chapters 2 -c:v libx264 -c:a aac")
        .string();
}

class Cli : public ::testing::Test {
protected:
    Cli() { folder.useRealEncoder(); }
    EncoderFolder folder;
    fs::path work = folder.root();
};

TEST_F(Cli, ProbePrintsTheFieldsAsLinesOrJson) {
    const std::string clip =
        MakeClip("cli-probe.mkv",
                 "-f lavfi -i testsrc=size=320x240:rate=25:duration=3 -f lavfi -i "
                 "sine=duration=3 -c:v mpeg4 -b:v 500k -c:a mp2 -b:a 128k")
            .string();
    const Finished text = RunCli({"probe", clip});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.rfind("Duration: 00:00:03.0", 0), 0u) << text.out;
    for (const char* line : {"\nBitrate: ", "\nVideoBitrate: ", "\nAudioBitrate: 128\n",
                             "\nWidth: 320\n", "\nHeight: 240\n"}) {
        EXPECT_NE(text.out.find(line), std::string::npos) << line;
    }

    // One object a line, each naming its file; numbers as numbers, what is missing as null.
    const Finished json = RunCli({"probe", "--json", clip, kSilent});
    EXPECT_EQ(json.status, 0) << json.err;
    const std::size_t firstEnd = json.out.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    const std::string object = json.out.substr(0, firstEnd);
    const std::string second = json.out.substr(firstEnd + 1);
    EXPECT_EQ(object.rfind("{\"file\":\"" + clip + "\",\"Duration\":\"00:00:03.0", 0), 0u)
        << object;
    EXPECT_NE(object.find("\"AudioBitrate\":128,\"Width\":320,\"Height\":240}"), std::string::npos)
        << object;
    EXPECT_NE(object.find("\"Bitrate\":"), object.find("\"Bitrate\":\""));
    EXPECT_EQ(second.rfind("{\"file\":\"" + kSilent + "\",\"Duration\":\"00:00:02.00\"", 0), 0u)
        << second;
    EXPECT_NE(second.find("\"AudioBitrate\":null,\"Width\":160,\"Height\":120}\n"),
              std::string::npos)
        << second;
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1);

    const Finished missing = RunCli({"probe", (work / "none.mp4").string()});
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(missing.err, "File load error! No duration!\n");
}

// The job's command lines for sound delayed, picture delayed with both stretched as a test, and
// the sound slowed, through the program: a scripted encoder describes a source with audio 128,
// video 1071 and overall 1205 kb/s, as the job builder's own tests do.
TEST(CliDryRun, PrintsTheJobsCommandLines) {
    EncoderFolder folder;
    folder.useFakeEncoder(
        "out ffmpeg version 5.1\\n\n"
        "err Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':\\n  Duration: 00:05:00.00, "
        "start: 0.000000, bitrate: 1205 kb/s\\n    Stream #0:0(und): Video: h264 (High), "
        "yuv420p, 1280x720, 1071 kb/s, 25 fps, 25 tbr\\n    Stream #0:1(und): Audio: aac (LC), "
        "48000 Hz, stereo, fltp, 128 kb/s\\n\n"
        "exit 1\n");
    const std::string encoder = (folder.encoderFolder() / "client.exe").string();
    const std::string source = (folder.root() / "clip.mp4").string();
    std::ofstream(source) << "video";
    const std::string in = " -i \"" + source + "\"";
    const struct {
        std::vector<std::string> options;
        std::string output;
        std::string expected;
    } rows[] = {
        {{"--delay-audio", "1.50"},
         "clip_fixed.mp4",
         " -itsoffset 1.50" + in + in +
             " -y -map 0:a:0 -map 1:v:0 -fps_mode:v passthrough -enc_time_base:v -1 -q:a 0 -q:v 0 "
             "-b:a 128k -b:v 1071k -b 1205k"},
        {{"--delay-video", "2.5", "--tempo", "250", "--speed", "300", "--test-from", "90.5"},
         "clip_test.mp4",
         " -itsoffset 2.5 -ss 00:01:30.50" + in + " -ss 00:01:30.50" + in +
             " -y -t 00:01:00 -map 0:v:0 -map 1:a:0 -af atempo=2,atempo=1.25 -vf "
             "setpts=0.333333333333333*PTS,fps=25 -fps_mode:v passthrough -enc_time_base:v -1 -q:a "
             "0 -q:v 0 -b:a 128k -b:v 1071k -b 1205k"},
        {{"--tempo", "30"},
         "out.3gp",
         " -itsoffset 0.00" + in + in +
             " -y -map 0:a:0 -map 1:v:0 -af atempo=0.5,atempo=0.6 -fps_mode:v passthrough "
             "-enc_time_base:v -1 -q:a 0 -b:a 128k -b:v 1071k "
             "-b 1205k"},
        // Finer stretches than the windows take, for a drift of a fraction of a percent.
        {{"--tempo", "100.1", "--speed", "95.904"},
         "fine.mp4",
         " -itsoffset 0.00" + in + in +
             " -y -map 0:a:0 -map 1:v:0 -af atempo=1.001 -vf "
             "setpts=1.04270937604271*PTS,fps=25 -fps_mode:v passthrough -enc_time_base:v -1 "
             "-q:a 0 -q:v 0 -b:a 128k -b:v 1071k -b 1205k"},
        // Values the window's controls would correct are corrected the same way.
        {{"--delay-video", "130", "--tempo", "900", "--speed", "0800", "--test-from",
          "00:00:05.004"},
         "x.mkv",
         " -itsoffset 120.00 -ss 00:00:05.00" + in + " -ss 00:00:05.00" + in +
             " -y -t 00:01:00 -map 0:v:0 -map 1:a:0 -af atempo=2,atempo=2,atempo=2 -vf "
             "setpts=0.125*PTS,fps=25 -fps_mode:v passthrough -enc_time_base:v -1 -q:a 0 -q:v 0 "
             "-b:a 128k -b:v 1071k -b 1205k"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments = {"fix", source, (folder.root() / row.output).string(),
                                              "--dry-run"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const Finished run = RunCli(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out,
                  encoder + row.expected + " \"" + (folder.root() / row.output).string() + "\"\n");
        EXPECT_FALSE(fs::exists(folder.root() / row.output));
    }
    const Finished corrected = RunCli({"fix", source, (folder.root() / "x.mkv").string(),
                                       "--dry-run", "--delay-video", "130", "--tempo", "900"});
    EXPECT_EQ(corrected.err,
              "orvanta-cli: --delay-video 130 is taken as 120.00\n"
              "orvanta-cli: --tempo 900 is taken as 800\n");
}

// The encoder is started only when the start tells something new: a probe that opens with the
// encoder's banner proves what the encoder check would, so the check runs only when none did.
// Every start leaves a mark.
TEST(CliEncoderStarts, TheCheckRunsOnlyWhenNoProbeShowedTheBanner) {
    const std::string description =
        "err Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':\\n  Duration: 00:05:00.00, "
        "start: 0.000000, bitrate: 1205 kb/s\\n    Stream #0:0(und): Video: h264 (High), "
        "yuv420p, 1280x720, 1071 kb/s, 25 fps, 25 tbr\\n    Stream #0:1(und): Audio: aac (LC), "
        "48000 Hz, stereo, fltp, 128 kb/s\\n\n";
    const std::string banner = "out ffmpeg version 5.1\\n\n";
    const struct {
        const char* name;
        std::string script;
        std::vector<std::string> arguments;  // after the subcommand; "SOURCE" is the source
        int status;
        std::size_t starts;
    } rows[] = {
        {"probe", banner + description + "mark starts\nexit 1\n", {"probe", "SOURCE"}, 0, 1},
        {"probe of two files",
         banner + description + "mark starts\nexit 1\n",
         {"probe", "SOURCE", "SOURCE"},
         0,
         2},
        {"dry run",
         banner + description + "mark starts\nexit 1\n",
         {"fix", "SOURCE", "OUTPUT", "--dry-run"},
         0,
         1},
        // No banner: the check runs once, and fails.
        {"no banner", description + "mark starts\nexit 1\n", {"probe", "SOURCE", "SOURCE"}, 4, 2},
    };
    for (const auto& row : rows) {
        EncoderFolder folder;
        folder.useFakeEncoder(row.script);
        const std::string source = (folder.root() / "clip.mp4").string();
        std::ofstream(source) << "video";
        std::vector<std::string> arguments;
        for (const std::string& argument : row.arguments) {
            arguments.push_back(argument == "SOURCE"   ? source
                                : argument == "OUTPUT" ? (folder.root() / "out.mp4").string()
                                                       : argument);
        }
        const Finished run = RunCli(arguments);
        EXPECT_EQ(run.status, row.status) << row.name << ": " << run.err;
        const std::string marks = FileContents(folder.encoderFolder() / "starts");
        EXPECT_EQ(static_cast<std::size_t>(std::count(marks.begin(), marks.end(), '\n')),
                  row.starts)
            << row.name << ", started as\n"
            << marks;
    }
}

TEST_F(Cli, FixBringsLateSoundInStep) {
    const fs::path output = work / "fixed.mp4";
    const Finished run = RunCli({"fix", kSoundLate, output.string(), "--delay-video", "0.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "The process completed successfully!\n");
    // Not a terminal: plain progress lines, the last one where the job ended.
    EXPECT_NE(run.err.find("100% 00:00:06"), std::string::npos) << run.err;
    const std::vector<double> distances = testing::FlashToNearestBeep(output.string());
    ASSERT_EQ(distances.size(), 3u);
    for (const double distance : distances) {
        EXPECT_LT(std::abs(distance), 0.04);  // within one frame
    }
    EXPECT_FALSE(PendingFileIn(work));
}

// Words the job watches for, in the source's name and tags, are echoed by the encoder but are
// not its words.
TEST_F(Cli, MarkersInTheSourcesNameAndTagsDoNotFailTheFix) {
    const std::string clip =
        MakeClip("No such file.mp4", testing::MarkedClipArguments(2, {1}, {1}) +
                                         " -metadata comment='Assertion failed!'")
            .string();
    const fs::path output = work / "No such file either.mp4";
    const Finished run = RunCli({"fix", clip, output.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "The process completed successfully!\n");
    EXPECT_NEAR(testing::MediaDuration(output.string()), 2, 0.2);
}

// A source cut short gives an output clearly shorter than the source says it is: that output
// cannot stand for the source, in either kind of fix, and the earlier file stays.
TEST_F(Cli, ACutShortSourceFailsAndKeepsTheEarlierFile) {
    const fs::path clip = work / "cut-short.mp4";
    fs::copy_file(MakeClip("cli-whole.mp4",
                           "-f lavfi -i testsrc=size=320x240:rate=25:duration=10 -f lavfi -i "
                           "sine=duration=10 -c:v libx264 -c:a aac -movflags +faststart"),
                  clip);
    fs::resize_file(clip, fs::file_size(clip) * 4 / 10);
    for (const std::vector<std::string>& mode :
         std::vector<std::vector<std::string>>{{}, {"--copy-video", "--delay-video", "0.5"}}) {
        const fs::path output = work / "from-cut-short.mp4";
        std::ofstream(output) << "earlier";
        std::vector<std::string> arguments = {"fix", clip.string(), output.string(), "-y"};
        arguments.insert(arguments.end(), mode.begin(), mode.end());
        const Finished run = RunCli(arguments);
        EXPECT_EQ(run.status, 5) << run.out;
        EXPECT_NE(run.err.find(" long, the source 10.0 s: the source may be damaged, or it changed "
                               "while it was read.\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(FileContents(output), "earlier");
        EXPECT_FALSE(PendingFileIn(work));
    }
}

// Room for the corrected video's media but not for the index an MP4 writes as it closes: ffmpeg
// ends with status 0, yet the fix fails, names the full disk, and the earlier file stays whole.
TEST_F(Cli, AFullDiskFailsTheFixAndKeepsTheEarlierFile) {
    const std::string clip = MakeClip("cli-full-disk.mp4",
                                      "-f lavfi -i testsrc=size=320x240:rate=25:duration=30 -f "
                                      "lavfi -i sine=duration=30 -c:v libx264 -c:a aac")
                                 .string();
    for (const std::vector<std::string>& mode : std::vector<std::vector<std::string>>{
             {"--delay-video", "0.5"}, {"--copy-video", "--delay-video", "0.5"}}) {
        // The same fix where there is room gives the output's size.
        const fs::path roomy = work / "roomy.mp4";
        std::vector<std::string> arguments = {"fix", clip, roomy.string(), "-y"};
        arguments.insert(arguments.end(), mode.begin(), mode.end());
        ASSERT_EQ(RunCli(arguments).status, 0);
        arguments[2] = "DISK/earlier.mp4";
        arguments.insert(arguments.begin(), ORVANTA_CLI);
        const testing::SmallDiskRun run =
            testing::RunOnSmallDisk(testing::RoomWithoutTheIndex(roomy), arguments);
        EXPECT_EQ(run.finished.status, 5) << mode.size() << run.finished.out;
        EXPECT_NE(run.finished.err.find(
                      "The disk is full: the corrected video could not be written whole."),
                  std::string::npos)
            << run.finished.err;
        EXPECT_TRUE(run.earlierFile == "earlier")
            << "replaced by " << run.earlierFile.size() << " bytes";
        EXPECT_EQ(run.filesAfter, std::vector<std::string>{"earlier.mp4"});
    }
}

// The encoder keeps the source's frame rate after the speed change, choosing frames by their new
// times: the picture stays in step with the stretched sound, to the frame.
TEST_F(Cli, StretchedPicturesStayInStepWithTheirSound) {
    const struct {
        const char* percent;
        std::string clip;
    } rows[] = {
        {"150", MakeClip("cli-marks-150.mp4",
                         testing::MarkedClipArguments(12, {1, 4, 7, 10}, {1, 4, 7, 10}))},
        // A flash of eight frames, so that one is left at eight times the speed.
        {"800",
         MakeClip("cli-marks-800.mp4",
                  testing::MarkedClipArguments(48, {2, 18, 34, 46}, {2, 18, 34, 46}, "25", 0.32))},
    };
    for (const auto& row : rows) {
        const fs::path output = work / (std::string("stretched-") + row.percent + ".mp4");
        const Finished run = RunCli(
            {"fix", row.clip, output.string(), "--tempo", row.percent, "--speed", row.percent});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<double> distances = testing::FlashToNearestBeep(output.string());
        ASSERT_EQ(distances.size(), 4u) << row.percent;
        for (const double distance : distances) {
            EXPECT_LT(std::abs(distance), 0.04) << row.percent << " %";  // within one frame
        }
    }
}

// With the picture copied and the sound played at another tempo (so coded again), the delay still
// stands: each flash meets its beep where the settings put them, in MP4 and Matroska, for every
// sound track or the one named.
TEST_F(Cli, ACopiedPictureKeepsTheDelayWhenTheSoundsTempoChanges) {
    const std::vector<double> flashes = {2, 4, 6};
    constexpr double kTempo = 125;
    constexpr double kDelay = 0.3;
    const struct {
        const char* mode;
        std::vector<std::string> tracks;
    } rows[] = {{"--delay-audio", {}}, {"--delay-video", {}}, {"--delay-audio", {"--track", "1"}}};
    for (const auto& row : rows) {
        const bool soundLater = std::string(row.mode) == "--delay-audio";
        // The output's flash at F (+ the delay when the picture waits) meets the beep that the
        // tempo and a sound delay put there.
        std::vector<double> beeps;
        for (const double flash : flashes) {
            beeps.push_back((soundLater ? flash - kDelay : flash + kDelay) * kTempo / 100);
        }
        const std::string clip = MakeClip(std::string("cli-tempo") + row.mode + ".mp4",
                                          testing::MarkedClipArguments(10, flashes, beeps))
                                     .string();
        for (const char* name : {"tempo.mp4", "tempo.mkv"}) {
            const fs::path output = work / name;
            std::vector<std::string> arguments = {"fix",          clip,     output.string(),
                                                  "--copy-video", row.mode, "0.3",
                                                  "--tempo",      "125",    "-y"};
            arguments.insert(arguments.end(), row.tracks.begin(), row.tracks.end());
            const Finished run = RunCli(arguments);
            ASSERT_EQ(run.status, 0) << run.err;
            const std::vector<double> distances = testing::FlashToNearestBeep(output.string());
            ASSERT_EQ(distances.size(), flashes.size()) << row.mode << " into " << name;
            for (const double distance : distances) {
                EXPECT_LT(std::abs(distance), 0.04)
                    << row.mode << (row.tracks.empty() ? "" : " --track 1") << " into " << name;
            }
        }
    }
}

// A delay keeps the picture where it puts it, to the millisecond, at frame rates whose frames do
// not fall on it, and for a test that starts inside a frame: measured against the source's own
// marks, flash by flash and beep by beep.
TEST_F(Cli, TheDelayLandsToTheMillisecondAtAnyFrameRate) {
    const struct {
        const char* rate;
        const char* output;
        std::optional<double> testFrom;
    } rows[] = {
        {"12", "d12.mp4", std::nullopt},
        {"25", "d25.mkv", std::nullopt},
        {"30000/1001", "d2997.mp4", std::nullopt},
        {"12", "t12.mp4", 0.54},  // inside the frame that starts at 0.5
    };
    constexpr double kDelay = 0.35;
    for (const auto& row : rows) {
        const std::string clip =
            MakeClip(std::string("cli-rate-") + (row.rate[0] == '3' ? "2997" : row.rate) + ".mp4",
                     testing::MarkedClipArguments(5, {1, 3}, {1, 3}, row.rate, 0.17));
        const fs::path output = work / row.output;
        std::vector<std::string> arguments = {"fix", clip, output.string(), "--delay-video",
                                              "0.35"};
        if (row.testFrom) {
            arguments.insert(arguments.end(), {"--test-from", std::to_string(*row.testFrom)});
        }
        const Finished run = RunCli(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const double start = row.testFrom.value_or(0);
        const std::vector<double> sourceFlashes = testing::FlashTimes(clip);
        const std::vector<double> outputFlashes = testing::FlashTimes(output.string());
        const std::vector<double> sourceBeeps = testing::BeepTimes(clip);
        const std::vector<double> outputBeeps = testing::BeepTimes(output.string());
        ASSERT_EQ(outputFlashes.size(), sourceFlashes.size()) << row.output;
        ASSERT_EQ(outputBeeps.size(), sourceBeeps.size()) << row.output;
        for (std::size_t i = 0; i < sourceFlashes.size(); ++i) {
            EXPECT_NEAR(outputFlashes[i], sourceFlashes[i] - start + kDelay, 0.005) << row.output;
            EXPECT_NEAR(outputBeeps[i], sourceBeeps[i] - start, 0.005) << row.output;
        }
    }
}

// The decoded frames' checksums of a file's first picture stream, in order.
std::vector<std::string> pictureChecksums(const std::string& video) {
    std::vector<std::string> checksums;
    std::istringstream lines(
        testing::CommandOutput(testing::RealFfmpeg() + " -nostdin -v error -i " +
                               testing::ShellQuoted(video) + " -map 0:v:0 -f framemd5 -"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            checksums.push_back(line.substr(line.rfind(',') + 1));
        }
    }
    return checksums;
}

// Copying the picture: its frames are the source's own, bit for bit, the marks land in step
// (also for readers that ignore MP4 edit lists), and every other track, chapter and tag stays.
TEST_F(Cli, CopyingThePictureKeepsItsFramesAndEveryTrack) {
    const fs::path subtitles = work / "words.srt";
    std::ofstream(subtitles) << "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
    const fs::path chapters = work / "chapters.txt";
    std::ofstream(chapters) << ";FFMETADATA1\ntitle=Holiday\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\n"
                               "END=3000\ntitle=Beach\n";
    const std::string marked =
        MakeClip("cli-copy-marks.mp4",
                 testing::MarkedClipArguments(6, {1, 3, 5}, {1.4, 3.4, 5.4}) + " -g 25")
            .string();
    const std::string clip =
        MakeClip("cli-copy-source.mkv",
                 "-i " + testing::ShellQuoted(marked) +
                     " -f lavfi -i sine=frequency=300:duration=6 -i " +
                     testing::ShellQuoted(subtitles.string()) + " -i " +
                     testing::ShellQuoted(chapters.string()) +
                     " -map 0:v -map 0:a -map 1:a -map 2:s -map_metadata 3 -map_chapters 3 -c:v "
                     "copy -c:a aac -c:s srt")
            .string();
    const std::vector<std::string> sourceFrames = pictureChecksums(clip);
    ASSERT_EQ(sourceFrames.size(), 150u);
    for (const char* name : {"copied.mkv", "copied.mp4"}) {
        const fs::path output = work / name;
        const Finished run =
            RunCli({"fix", clip, output.string(), "--delay-video", "0.4", "--copy-video"});
        ASSERT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(pictureChecksums(output.string()), sourceFrames) << name;
        const bool mp4 = std::string(name).ends_with(".mp4");
        for (const std::string readerOptions : {"", mp4 ? "-ignore_editlist 1" : ""}) {
            const std::vector<double> distances =
                testing::FlashToNearestBeep(output.string(), readerOptions);
            ASSERT_EQ(distances.size(), 3u) << name << readerOptions;
            for (const double distance : distances) {
                EXPECT_LT(std::abs(distance), 0.04) << name << " " << readerOptions;
            }
        }
        const std::string streams = testing::CommandOutput(
            "ffprobe -v error -show_entries stream=codec_type:format_tags=title:chapter_tags=title "
            "-of csv=p=0 " +
            testing::ShellQuoted(output.string()));
        EXPECT_EQ(std::count(streams.begin(), streams.end(), '\n') >= 4, true) << streams;
        EXPECT_NE(streams.find("audio\naudio"), std::string::npos) << name << streams;
        EXPECT_NE(streams.find("Beach"), std::string::npos) << name << streams;
        EXPECT_NE(streams.find("Holiday"), std::string::npos) << name << streams;
        EXPECT_NE(streams.find("subtitle"), std::string::npos) << name << streams;
    }
}

// A cover picture has no time: the copying fix moves the moving picture alone, keeps the cover,
// and the output decodes without an error and in step, from MP4 and from Matroska's attachment.
TEST_F(Cli, CopyingThePictureKeepsTheCoverAndMovesOnlyTheMovingPicture) {
    const std::string marked =
        MakeClip("cli-cover-marks.mp4",
                 testing::MarkedClipArguments(6, {1, 3, 5}, {1.5, 3.5, 5.5}) + " -g 25")
            .string();
    const std::string cover =
        MakeClip("cli-cover.png", "-f lavfi -i testsrc=size=64x64 -frames:v 1").string();
    const struct {
        const char* source;
        std::string arguments;
    } rows[] = {
        {"cli-cover.mp4", "-i " + testing::ShellQuoted(marked) + " -i " +
                              testing::ShellQuoted(cover) +
                              " -map 0 -map 1 -c copy -disposition:v:1 attached_pic"},
        {"cli-attachment.mkv", "-i " + testing::ShellQuoted(marked) + " -map 0 -c copy -attach " +
                                   testing::ShellQuoted(cover) +
                                   " -metadata:s:t mimetype=image/png"},
    };
    for (const auto& row : rows) {
        const std::string clip = MakeClip(row.source, row.arguments).string();
        for (const char* name : {"covered.mp4", "covered.mkv"}) {
            const fs::path output = work / name;
            const Finished run = RunCli(
                {"fix", clip, output.string(), "--copy-video", "--delay-video", "0.5", "-y"});
            ASSERT_EQ(run.status, 0) << row.source << " into " << name << run.err;
            const std::string errors = testing::CommandOutput(
                "ffmpeg -nostdin -v error -i " + testing::ShellQuoted(output.string()) +
                " -map 0:V -f null -");
            EXPECT_EQ(errors, "") << row.source << " into " << name;
            // The flashes moved by the delay, onto the beeps.
            const std::vector<double> flashes = testing::FlashTimes(output.string());
            const std::vector<double> distances = testing::FlashToNearestBeep(output.string());
            ASSERT_EQ(flashes.size(), 3u) << row.source << " into " << name;
            ASSERT_EQ(distances.size(), 3u) << row.source << " into " << name;
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(flashes[i], 1.5 + 2.0 * static_cast<double>(i), 0.04)
                    << row.source << " into " << name;
                EXPECT_LT(std::abs(distances[i]), 0.04) << row.source << " into " << name;
            }
            const std::string pictures = testing::CommandOutput(
                "ffprobe -v error -select_streams v -show_entries stream=codec_name -of csv=p=0 " +
                testing::ShellQuoted(output.string()));
            EXPECT_NE(pictures.find("png"), std::string::npos) << row.source << " into " << name;
        }
    }
}

// Copying with a speed change rescales the picture's timestamps; the stretched sound follows.
TEST_F(Cli, CopyingThePictureAtAnotherSpeedStaysInStep) {
    const std::string clip =
        MakeClip("cli-copy-speed.mp4",
                 testing::MarkedClipArguments(10, {1, 3, 5, 7, 9}, {1, 3, 5, 7, 9}) + " -g 25")
            .string();
    const fs::path output = work / "copied-fast.mp4";
    const Finished run =
        RunCli({"fix", clip, output.string(), "--tempo", "200", "--speed", "200", "--copy-video"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(testing::MediaDuration(output.string()), 5, 0.15);
    EXPECT_EQ(pictureChecksums(output.string()), pictureChecksums(clip));
    const std::vector<double> distances = testing::FlashToNearestBeep(output.string());
    ASSERT_EQ(distances.size(), 5u);
    for (const double distance : distances) {
        EXPECT_LT(std::abs(distance), 0.04);
    }
}

// Delaying the sound while copying the picture, into the source's container and into another
// one whose clock differs from the source's (MP4 counts 1/12800 s here, Matroska milliseconds).
TEST_F(Cli, CopyingThePictureWithTheSoundDelayedStaysInStepInAnyContainer) {
    const std::string clip =
        MakeClip("cli-copy-sound-early.mp4",
                 testing::MarkedClipArguments(6, {1, 3, 5}, {0.6, 2.6, 4.6}) + " -g 25")
            .string();
    const std::vector<std::string> sourceFrames = pictureChecksums(clip);
    ASSERT_EQ(sourceFrames.size(), 150u);
    for (const char* name : {"sound-later.mkv", "sound-later.mp4"}) {
        const fs::path output = work / name;
        const Finished run =
            RunCli({"fix", clip, output.string(), "--delay-audio", "0.4", "--copy-video"});
        ASSERT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(pictureChecksums(output.string()), sourceFrames) << name;
        const std::vector<double> distances = testing::FlashToNearestBeep(output.string());
        ASSERT_EQ(distances.size(), 3u) << name;
        for (const double distance : distances) {
            EXPECT_LT(std::abs(distance), 0.04) << name;
        }
    }
}

TEST_F(Cli, EncodersAreWaitedForEvenWhenTheParentIgnoresTheirEnds) {
    // A parent that ignores SIGCHLD hands that on; the system would then reap every encoder.
    const fs::path output = work / "ignored.mp4";
    const Finished run = RunProgram({"/bin/bash", "-c", "trap '' CHLD; exec \"$0\" \"$@\"",
                                     ORVANTA_CLI, "fix", kSoundLate, output.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(output));
}

TEST_F(Cli, TestFromWritesOneMinuteFromThatTime) {
    const std::string clip =
        MakeClip("cli-long.mp4", testing::MarkedClipArguments(80, {11, 41}, {11, 41})).string();
    const fs::path output = work / "test.mp4";
    const Finished run = RunCli({"fix", clip, output.string(), "--test-from", "00:00:10.00"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(testing::MediaDuration(output.string()), 60, 0.2);
    const std::vector<double> flashes = testing::FlashTimes(output.string());
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_NEAR(flashes[0], 1, 0.04);
    EXPECT_NEAR(flashes[1], 31, 0.04);
}

// Where a file's picture ends: the latest end of its first picture stream's packets, in seconds.
double pictureEnd(const std::string& video) {
    std::istringstream lines(testing::CommandOutput(
        "ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,duration_time -of "
        "csv=p=0 " +
        testing::ShellQuoted(video)));
    double end = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos) {
            end =
                std::max(end, std::stod(line.substr(0, comma)) + std::stod(line.substr(comma + 1)));
        }
    }
    return end;
}

// A test that copies the picture gives it its minute whichever stream is delayed: a second
// more or less shows that the minute was counted before the picture was moved.
TEST_F(Cli, ACopyingTestGivesThePictureItsMinute) {
    const std::string clip =
        MakeClip("cli-long.mp4", testing::MarkedClipArguments(80, {11, 41}, {11, 41})).string();
    for (const char* delay : {"--delay-video", "--delay-audio"}) {
        const fs::path output = work / "copied-test.mkv";
        const Finished run = RunCli({"fix", clip, output.string(), "--test-from", "00:00:10.00",
                                     delay, "1", "--copy-video", "-y"});
        ASSERT_EQ(run.status, 0) << delay << run.err;
        EXPECT_NEAR(pictureEnd(output.string()), 60, 0.5) << delay;
    }
}

TEST_F(Cli, ExistingOutputIsReplacedOnlyWithYes) {
    const fs::path output = work / "existing.mp4";
    std::ofstream(output) << "earlier";
    const Finished refused = RunCli({"fix", kSoundLate, output.string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("already exists; add -y to replace it"), std::string::npos);
    EXPECT_EQ(FileContents(output), "earlier");

    const Finished replaced = RunCli({"fix", kSoundLate, output.string(), "-y"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NEAR(testing::MediaDuration(output.string()), 6, 0.2);
    EXPECT_FALSE(PendingFileIn(work));
}

// A fix long enough to be ended while it runs.
const std::string& longClip() {
    static const std::string clip =
        MakeClip("cli-cancel.mp4",
                 "-f lavfi -i testsrc=size=1280x720:rate=25:duration=120 -f lavfi -i "
                 "sine=duration=120 -c:v libx264 -preset ultrafast -c:a aac")
            .string();
    return clip;
}

// Starts `orvanta-cli fix` of the long clip into `output` and returns once its encoder runs.
void startLongFix(std::optional<testing::ChildProcess>& child, const fs::path& output) {
    child.emplace(std::vector<std::string>{ORVANTA_CLI, "fix", longClip(), output.string(), "-y"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child->standardError().find("% ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST_F(Cli, InterruptCancelsTheJobAndLeavesNothing) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        const fs::path output = work / "cancelled.mp4";
        std::ofstream(output) << "earlier";
        std::optional<testing::ChildProcess> child;
        startLongFix(child, output);
        ASSERT_TRUE(encoderMentioning(work.string())) << "the encoder should be running";
        child->signal(signal);
        EXPECT_EQ(child->wait(), 130) << signal << child->standardError();
        EXPECT_FALSE(encoderMentioning(work.string())) << signal;
        EXPECT_FALSE(PendingFileIn(work)) << signal;
        EXPECT_EQ(FileContents(output), "earlier");
    }
}

// A program killed outright cannot clean up, but its encoder must not run on without it.
TEST_F(Cli, TheEncoderDiesWithAKilledProgram) {
    std::optional<testing::ChildProcess> child;
    startLongFix(child, work / "orphaned.mp4");
    ASSERT_TRUE(encoderMentioning(work.string())) << "the encoder should be running";
    child->signal(SIGKILL);
    child->wait();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (encoderMentioning(work.string()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(encoderMentioning(work.string()));
    // Its pending file cannot go with it; the next fix into the folder removes it.
    ASSERT_TRUE(PendingFileIn(work));
    const Finished next = RunCli({"fix", kSoundLate, (work / "next.mp4").string(), "--copy-video"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_FALSE(PendingFileIn(work));
}

// Ctrl+C and SIGTERM cancel from the first probe on, with the status a cancelled job has.
TEST_F(Cli, AStopDuringTheFirstProbeCancels) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const fs::path started = folder.encoderFolder() / "started";
        fs::remove(started);
        folder.useFakeEncoder("pid started\nhang\n");
        testing::ChildProcess child({ORVANTA_CLI, "fix", kSoundLate, (work / "out.mp4").string()});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (FileContents(started).empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(FileContents(started).empty()) << "the probe should be running";
        child.signal(signal);
        EXPECT_EQ(child.wait(), 130) << signal << child.standardError();
        EXPECT_FALSE(fs::exists(work / "out.mp4"));
        EXPECT_FALSE(PendingFileIn(work));
    }
}

// The output's own length is what a copying job is judged by: a copy's progress time can stand
// far from it (WebM) and an edit list shortens what the encoder counts (MOV).
TEST_F(Cli, CopiesInStepAreNotCalledDamaged) {
    const struct {
        const char* source;
        std::string arguments;
        const char* output;
    } rows[] = {
        {"cli-copy.webm",
         "-f lavfi -i testsrc=size=160x120:rate=25:duration=6 -f lavfi -i sine=duration=6 -c:v "
         "libvpx -deadline realtime -c:a libvorbis",
         "copied.webm"},
        {"cli-edit-list.mov",
         "-f lavfi -i testsrc=size=160x120:rate=25:duration=6 -f lavfi -i sine=duration=6 -c:v "
         "libx264 -bf 3 -c:a aac",
         "copied.mov"},
    };
    for (const auto& row : rows) {
        const std::string clip = MakeClip(row.source, row.arguments).string();
        const fs::path output = work / row.output;
        const Finished run =
            RunCli({"fix", clip, output.string(), "--copy-video", "--delay-audio", "0.5"});
        EXPECT_EQ(run.status, 0) << row.source << run.err;
        EXPECT_EQ(run.out, "The process completed successfully!\n") << row.source;
        EXPECT_GT(testing::MediaDuration(output.string()), 5.5) << row.source;
    }
}

// Stretching copied sound encodes it again: a source's bitrate too low for the encoder gives way
// to the encoder's own.
TEST_F(Cli, CopyingStretchedSoundOfALowBitrateSucceeds) {
    const std::string clip =
        MakeClip("cli-low-bitrate.mp4",
                 "-f lavfi -i testsrc=size=160x120:rate=25:duration=3 -f lavfi -i sine=duration=3 "
                 "-c:v libx264 -c:a aac -b:a 8k")
            .string();
    const fs::path output = work / "stretched.mkv";
    const Finished run = RunCli({"fix", clip, output.string(), "--copy-video", "--tempo", "150"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(testing::MediaDuration(output.string()), 3, 0.2);
}

// Chapters mark moments of the picture: whichever track is delayed, they stay on the picture's
// time. The encoder's own choice would shift them with the first input, the delayed one.
TEST_F(Cli, ChaptersKeepThePicturesTime) {
    const std::string clip = chapteredClip(work);
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--delay-audio", "2"},
                                                    {"--delay-video", "2"},
                                                    {"--delay-audio", "2", "--copy-video"},
                                                    {"--delay-video", "2", "--copy-video"}}) {
        const fs::path output = work / "chaptered.mkv";
        std::vector<std::string> arguments = {"fix", clip, output.string(), "-y"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const Finished run = RunCli(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const bool pictureDelayed = options[0] == "--delay-video";
        const std::string starts = testing::CommandOutput(
            "ffprobe -v error -show_entries chapter=start_time -of csv=p=0 " +
            testing::ShellQuoted(output.string()));
        EXPECT_EQ(starts, pictureDelayed ? "3.000000\n" : "1.000000\n")
            << options[0] << options.size();
    }
}

// The copying fix of a whole source starts the encoder once: the job's own description of its
// input tells what a probe would. A source that description shows unsuited (chapters, which one
// read would move with the sound; no sound; no video at all) is probed and fixed as before, with
// the same outcome and words. A script in front of the real encoder counts its starts.
TEST_F(Cli, TheCopyingFixStartsTheEncoderOnceWhereTheSourceSuits) {
    const fs::path encoder = folder.encoderFolder() / "client.exe";
    fs::remove(encoder);
    std::ofstream(encoder) << "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/starts\"\nexec "
                           << testing::RealFfmpeg() << " \"$@\"\n";
    fs::permissions(encoder, fs::perms::owner_all);
    const std::string unreadable = (work / "not-a-video.mp4").string();
    std::ofstream(unreadable) << "x";
    const struct {
        const char* name;
        std::string source;
        std::vector<std::string> options;
        int status;
        std::string error;  // standard error, whole
        std::size_t starts;
    } rows[] = {
        {"plain", kSoundLate, {}, 0, "", 1},
        {"dry run", kSoundLate, {"--dry-run"}, 0, "", 1},
        {"chapters", chapteredClip(work), {}, 0, "", 3},
        {"no sound",
         kSilent,
         {},
         5,
         "### " + kSilent + " ### \nThis video has no sound track to shift.\n",
         3},
        // The probe tries an unreadable file twice.
        {"unreadable", unreadable, {}, 3, "File load error! No duration!\n", 3},
    };
    for (const auto& row : rows) {
        fs::remove(folder.encoderFolder() / "starts");
        const fs::path output = work / "copied.mkv";
        std::vector<std::string> arguments = {
            "fix", row.source, output.string(), "-y", "--copy-video", "--delay-video", "0.4"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const Finished run = RunCli(arguments);
        EXPECT_EQ(run.status, row.status) << row.name << ": " << run.err;
        if (row.status == 0 && row.options.empty()) {
            EXPECT_EQ(run.out, "The process completed successfully!\n") << row.name;
            EXPECT_EQ(pictureChecksums(output.string()), pictureChecksums(row.source)) << row.name;
        } else {
            EXPECT_EQ(run.err, row.error) << row.name;
        }
        const std::string marks = FileContents(folder.encoderFolder() / "starts");
        EXPECT_EQ(static_cast<std::size_t>(std::count(marks.begin(), marks.end(), '\n')),
                  row.starts)
            << row.name << ", started as\n"
            << marks;
        EXPECT_FALSE(PendingFileIn(work)) << row.name;
    }
}

// The encoding job keeps one sound track and no subtitles: said with its success, with the way
// that keeps them.
TEST_F(Cli, TracksLeftOutAreNamedWithTheSuccess) {
    const fs::path subtitles = work / "words.srt";
    std::ofstream(subtitles) << "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
    const std::string clip =
        MakeClip("cli-many-tracks.mkv",
                 "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=duration=2 "
                 "-f lavfi -i sine=frequency=300:duration=2 -i " +
                     testing::ShellQuoted(subtitles.string()) +
                     " -map 0:v -map 1:a -map 2:a -map 3:s -c:v libx264 -c:a aac -c:s srt")
            .string();
    const Finished encoded = RunCli({"fix", clip, (work / "one-track.mkv").string()});
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(encoded.out,
              "The process completed successfully!\nThe source's other sound track and subtitle "
              "track are left out: the output keeps the first sound track only. Copying the "
              "picture (\"Copy the picture (no re-encode)\", or --copy-video) keeps every "
              "track.\n");
    const Finished copied =
        RunCli({"fix", clip, (work / "all-tracks.mkv").string(), "--copy-video"});
    EXPECT_EQ(copied.out, "The process completed successfully!\n");
}

// A container that cannot hold a track of the source says which, and which extension can.
TEST_F(Cli, AContainerThatCannotHoldATrackSaysWhich) {
    const fs::path subtitles = work / "words.srt";
    std::ofstream(subtitles) << "1\n00:00:00,500 --> 00:00:01,000\nHello\n";
    const std::string webm =
        MakeClip("cli-refused.webm",
                 "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=duration=2 "
                 "-c:v libvpx -deadline realtime -c:a libvorbis")
            .string();
    const std::string opus =
        MakeClip("cli-refused-opus.webm",
                 "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=duration=2 "
                 "-c:v libvpx -deadline realtime -c:a libopus")
            .string();
    const std::string mp4 =
        MakeClip("cli-refused.mp4",
                 "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=duration=2 "
                 "-c:v libx264 -c:a aac")
            .string();
    const std::string subtitled =
        MakeClip("cli-refused.mkv", "-i " + testing::ShellQuoted(mp4) + " -i " +
                                        testing::ShellQuoted(subtitles.string()) +
                                        " -map 0 -map 1 -c copy -c:s srt")
            .string();
    const struct {
        std::string source;
        const char* output;
        std::string refusal;
    } rows[] = {
        {webm, "into.mp4", "A .mp4 file cannot hold the source's vp8 track."},
        {mp4, "into.webm",
         "A .webm file cannot hold the source's tracks other than VP8, VP9 or AV1 pictures, "
         "Vorbis or Opus sound and WebVTT subtitles."},
        {subtitled, "into.avi", "A .avi file cannot hold the source's subtitles."},
        // The muxer refuses this one without a word: the track is named from the source.
        {opus, "into.avi", "A .avi file cannot hold the source's opus track."},
    };
    for (const auto& row : rows) {
        const Finished run =
            RunCli({"fix", row.source, (work / row.output).string(), "--copy-video"});
        EXPECT_EQ(run.status, 5) << row.output;
        EXPECT_EQ(run.err,
                  "### " + row.source + " ### \n" + row.refusal + " MKV keeps every track.\n")
            << row.output;
    }
}

TEST_F(Cli, EachFailureHasItsExitStatus) {
    std::ofstream(work / "existing.mp4") << "x";
    fs::create_directory(work / "folder.mp4");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string error;  // the start of what standard error says
    } rows[] = {
        {"no arguments", {}, 2, ""},
        {"unknown option",
         {"fix", kSoundLate, "o.mp4", "--louder"},
         2,
         "orvanta-cli: unknown option --louder\nRun with --help"},
        // A slip names what was meant, before what it left missing.
        {"mistyped option",
         {"fix", kSoundLate, "--delay-vidoe", "2"},
         2,
         "orvanta-cli: unknown option --delay-vidoe\nDid you mean --delay-video?\n"},
        {"mistyped option with its value",
         {"fix", kSoundLate, "o.mp4", "--temp=120"},
         2,
         "orvanta-cli: unknown option --temp\nDid you mean --tempo?\n"},
        // After "--" every word is a name, however it looks: one too many is no option.
        {"a word too many after --",
         {"replace-sound", "--", kSoundLate, kSoundLate, "o.mp4", "--dry-run"},
         2,
         "The following arguments were not expected: --dry-run"},
        {"mistyped command",
         {"sugest", kSoundLate},
         2,
         "orvanta-cli: unknown command sugest\nDid you mean suggest?\n"},
        {"unknown command",
         {"play", kSoundLate},
         2,
         "orvanta-cli: unknown command play\nRun with --help"},
        {"empty tempo",
         {"fix", kSoundLate, "o.mp4", "--tempo", ""},
         2,
         "orvanta-cli: --tempo takes a percentage"},
        {"empty delay",
         {"fix", kSoundLate, "o.mp4", "--delay-video", ""},
         2,
         "orvanta-cli: --delay-video takes seconds"},
        {"test start far past the end",
         {"fix", kSoundLate, "o.mp4", "--test-from", "1e308"},
         2,
         "orvanta-cli: --test-from 277777:46:40.00 is not before the end"},
        {"both delays",
         {"fix", kSoundLate, "o.mp4", "--delay-audio", "1", "--delay-video", "1"},
         2,
         ""},
        {"delay not typable",
         {"fix", kSoundLate, "o.mp4", "--delay-audio", "-1"},
         2,
         "orvanta-cli: --delay-audio takes seconds"},
        {"bad test start",
         {"fix", kSoundLate, "o.mp4", "--test-from", "soon"},
         2,
         "orvanta-cli: --test-from takes seconds"},
        {"test start past the end",
         {"fix", kSoundLate, "o.mp4", "--test-from", "7"},
         2,
         "orvanta-cli: --test-from 00:00:07.00 is not before the end"},
        {"same file",
         {"fix", kSoundLate, kSoundLate},
         2,
         "The target file name is as same as source file"},
        {"missing source",
         {"fix", (work / "none.mp4").string(), "o.mp4"},
         3,
         "Can not locate the source file: " + (work / "none.mp4").string()},
        {"unreadable source",
         {"fix", (work / "existing.mp4").string(), "o.mp4"},
         3,
         "File load error! No duration!"},
        {"output is a folder",
         {"fix", kSoundLate, (work / "folder.mp4").string()},
         2,
         "orvanta-cli: " + (work / "folder.mp4").string() + " is a folder; name the file to write"},
        {"folder not writable",
         {"fix", kSoundLate, (work / "no" / "o.mp4").string()},
         5,
         "Can not write into the folder of "},
        {"job fails",
         {"fix", kSoundLate, (work / "o.unknownformat").string()},
         5,
         "### " + kSoundLate + " ### \n"},
    };
    for (const auto& row : rows) {
        const Finished run = RunCli(row.arguments);
        EXPECT_EQ(run.status, row.status) << row.name << ": " << run.err;
        EXPECT_EQ(run.err.rfind(row.error, 0), 0u) << row.name << ": " << run.err;
    }
    EXPECT_FALSE(PendingFileIn(work));

    fs::remove(folder.encoderFolder() / "client.exe");
    const Finished noEncoder = RunCli({"probe", kSoundLate});
    EXPECT_EQ(noEncoder.status, 4);
    EXPECT_EQ(noEncoder.err.rfind("Client program error! 002\n", 0), 0u) << noEncoder.err;
}

TEST(CliVersion, NamesTheProgramAndItsVersion) {
    const Finished run = RunCli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "orvanta-cli " ORVANTA_VERSION "\n");
}

}  // namespace
}  // namespace orvanta
