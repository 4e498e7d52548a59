#include "encoder/run_encoder.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "encoder/encoder_path.h"
#include "support/encoder_folder.h"

namespace orvanta {
namespace {

using testing::EncoderFolder;

struct Recorded {
    std::vector<std::string> chunks;
    std::vector<std::string> previousChunks;
    ChunkHook hook() {
        return [this](const std::string& previous, const std::string& current) {
            previousChunks.push_back(previous);
            chunks.push_back(current);
            return ChunkAnswer::Continue;
        };
    }
    std::string joined() const {
        std::string all;
        for (const std::string& chunk : chunks) {
            all += chunk;
        }
        return all;
    }
};

std::size_t openDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// True while a process with this id exists, zombies included.
bool processExists(const std::string& pidText) {
    return !pidText.empty() && ::kill(std::stoi(pidText), 0) == 0;
}

TEST(RunEncoder, SilentEncoderEndsWithoutCallingTheHook) {
    EncoderFolder folder;
    folder.useFakeEncoder("");
    Recorded recorded;
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    EXPECT_EQ(run.outcome, RunOutcome::Ended);
    EXPECT_EQ(run.code, "");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(recorded.chunks.empty());
}

TEST(RunEncoder, LargeOutputArrivesInOrderInChunksOfAtMost512Bytes) {
    EncoderFolder folder;
    folder.useFakeEncoder("pattern 1200\n");
    Recorded recorded;
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    ASSERT_EQ(run.outcome, RunOutcome::Ended);
    EXPECT_GE(recorded.chunks.size(), 3u);
    for (const std::string& chunk : recorded.chunks) {
        EXPECT_LE(chunk.size(), kMaxChunkBytes);
    }
    std::string expected;
    while (expected.size() < 1200) {
        expected += "0123456789";
    }
    EXPECT_EQ(recorded.joined(), expected);
    // Each hook call is given the chunk handed over just before it.
    for (std::size_t i = 0; i < recorded.chunks.size(); ++i) {
        EXPECT_EQ(recorded.previousChunks[i], i == 0 ? "" : recorded.chunks[i - 1]);
    }
}

TEST(RunEncoder, OutputOfStdoutAndStderrWrittenRightBeforeTheEndIsHandedOver) {
    EncoderFolder folder;
    folder.useFakeEncoder("out first \nerr second \nout third\nexit 3\n");
    Recorded recorded;
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    EXPECT_EQ(run.outcome, RunOutcome::Ended);
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(recorded.joined(), "first second third");
}

TEST(RunEncoder, CrashIsReportedAsEndedWithSignalStatus) {
    EncoderFolder folder;
    folder.useFakeEncoder("crash\n");
    Recorded recorded;
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    EXPECT_EQ(run.outcome, RunOutcome::Ended);
    EXPECT_EQ(run.exitStatus, 128 + SIGABRT);
}

TEST(RunEncoder, NulCutsItsChunk) {
    EncoderFolder folder;
    folder.useFakeEncoder("out abc\\0def\n");
    Recorded recorded;
    RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    ASSERT_EQ(recorded.chunks.size(), 1u);
    EXPECT_EQ(recorded.chunks[0], "abc");
}

TEST(RunEncoder, MarkerSplitAcrossReadsIsSeenThroughThePreviousChunk) {
    EncoderFolder folder;
    folder.useFakeEncoder("out noise ffmpeg ver\npause 400\nout sion 5.1\npause 400\nout more\n");
    int calls = 0;
    const RunResult run =
        RunEncoder(CommandLine(EncoderPath()), "09",
                   [&](const std::string& previous, const std::string& current) {
                       ++calls;
                       return (previous + current).find("ffmpeg version") != std::string::npos
                                  ? ChunkAnswer::Stop
                                  : ChunkAnswer::Continue;
                   });
    EXPECT_EQ(run.outcome, RunOutcome::Stopped);
    EXPECT_EQ(calls, 2);
}

TEST(RunEncoder, CancelKillsAndReapsTheEncoderAndStopsTheHook) {
    EncoderFolder folder;
    folder.useFakeEncoder("pid encoder.pid\nout started\nhang\n");
    Recorded recorded;
    bool cancel = false;
    int pumps = 0;
    const RunResult run = RunEncoder(
        CommandLine(EncoderPath()), "09",
        [&](const std::string& previous, const std::string& current) {
            cancel = true;  // as a Cancel click during the pump would
            return recorded.hook()(previous, current);
        },
        [&] { return cancel; }, [&] { ++pumps; });
    EXPECT_EQ(run.outcome, RunOutcome::Cancelled);
    EXPECT_EQ(recorded.chunks, std::vector<std::string>{"started"});
    EXPECT_GE(pumps, 1);
    EXPECT_FALSE(processExists(folder.readEncoderFile("encoder.pid")));
}

TEST(RunEncoder, MissingEncoderFailsAtStartAndLeavesNoDescriptorOpen) {
    EncoderFolder folder;  // no client.exe in it
    const std::size_t before = openDescriptorCount();
    Recorded recorded;
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "01", recorded.hook());
    EXPECT_EQ(run.outcome, RunOutcome::Failed);
    EXPECT_EQ(run.code, "012");
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(RunEncoder, FinishedRunsLeaveNoDescriptorOpen) {
    EncoderFolder folder;
    folder.useFakeEncoder("out hello\n");
    const std::size_t before = openDescriptorCount();
    Recorded recorded;
    RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(RunEncoder, ExceptionFromTheHookKillsTheEncoderAndReachesTheCaller) {
    EncoderFolder folder;
    folder.useFakeEncoder("pid encoder.pid\nout boom\nhang\n");
    const std::size_t before = openDescriptorCount();
    EXPECT_THROW(RunEncoder(CommandLine(EncoderPath()), "09",
                            [](const std::string&, const std::string&) -> ChunkAnswer {
                                throw std::runtime_error("hook failed");
                            }),
                 std::runtime_error);
    EXPECT_FALSE(processExists(folder.readEncoderFile("encoder.pid")));
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(RunEncoder, ArgumentsReachTheEncoderWholeWithoutAShell) {
    EncoderFolder folder;
    folder.useFakeEncoder("args received.txt\n");
    CommandLine line(EncoderPath());
    line.bare("-i").quoted("/tmp/a clip; rm -rf x $(id) \"q\".mp4").bare("-y");
    Recorded recorded;
    RunEncoder(line, "09", recorded.hook());
    EXPECT_EQ(folder.readEncoderFile("received.txt"),
              "-i\n/tmp/a clip; rm -rf x $(id) \"q\".mp4\n-y\n");
}

TEST(RunEncoder, IdleEncoderKeepsPumpingUntilItEnds) {
    EncoderFolder folder;
    folder.useFakeEncoder("pause 300\nout done\n");
    Recorded recorded;
    int pumps = 0;
    const auto started = std::chrono::steady_clock::now();
    const RunResult run =
        RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook(), {}, [&] { ++pumps; });
    EXPECT_EQ(run.outcome, RunOutcome::Ended);
    EXPECT_EQ(recorded.joined(), "done");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    // The windows were pumped many times while the encoder was quiet.
    EXPECT_GE(pumps, 10);
}

TEST(CommandLineText, QuotesOnlyTheQuotedArguments) {
    CommandLine line("C:\\WINDOWS\\serviceqmpx493\\client.exe");
    line.bare("-i").quoted("D:\\clips\\holiday.avi");
    EXPECT_EQ(line.text(), "C:\\WINDOWS\\serviceqmpx493\\client.exe -i \"D:\\clips\\holiday.avi\"");
    EXPECT_EQ(CommandLine("client.exe").text(), "client.exe");
}

TEST(EncoderPathTest, FollowsTheConfiguredFolderAndItsDefault) {
    {
        EncoderFolder folder;
        EXPECT_EQ(EncoderPath(), folder.root().string() + "/serviceqmpx493/client.exe");
    }
    ::setenv("ORVANTA_WINDIR", "", 1);
    EXPECT_EQ(EncoderPath(), "/usr/local/libexec/orvanta/serviceqmpx493/client.exe");
    ::unsetenv("ORVANTA_WINDIR");
    EXPECT_EQ(EncoderPath(), "/usr/local/libexec/orvanta/serviceqmpx493/client.exe");
}

}  // namespace
}  // namespace orvanta
