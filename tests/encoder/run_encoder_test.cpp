/*
 * Tests RunEncoder, which starts the program of a command line and hands its stdout and stderr to
 * a hook in chunks, each with the chunk before it. It then reports how the run ended. Each test
 * writes a script for the encoder in a temporary folder and checks the outcome, status, signal,
 * chunk order and size, and cancellation through the cancel check and pump callback. It also
 * checks that no process or open handle is left and that arguments pass without a shell.
 */
#include "encoder/run_encoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "encoder/encoder_path.h"
#include "support/encoder_folder.h"
#include "support/test_platform.h"

namespace orvanta {
namespace {

using testing::EncoderFolder;
using testing::OpenHandleCount;
using testing::ProcessExists;

// hook() captures this, so a Recorded must outlive the run it is given to. Each call stores the
// chunk and the one before it, and joined() rebuilds the whole output as received.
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

// With an empty script the encoder writes nothing and exits with 0, so the hook must never be
// called.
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
    // 1200 bytes exceed two chunks of kMaxChunkBytes (512), so at least three chunks arrive. The
    // expected text is "0123456789" repeated 120 times.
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
    // Output on both streams, without a final newline and followed at once by exit 3, must still
    // reach the hook in full and in the order written.
    folder.useFakeEncoder("out first \nerr second \nout third\nexit 3\n");
    Recorded recorded;
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    EXPECT_EQ(run.outcome, RunOutcome::Ended);
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(recorded.joined(), "first second third");
}

TEST(RunEncoder, CrashIsReportedAsEndedWithItsStatus) {
    EncoderFolder folder;
    folder.useFakeEncoder("crash\n");
    Recorded recorded;
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    EXPECT_EQ(run.outcome, RunOutcome::Ended);
    EXPECT_EQ(run.exitStatus, testing::AbortExitStatus());
    EXPECT_EQ(run.signal, testing::AbortSignal());
}

TEST(RunEncoder, NulCutsItsChunk) {
    EncoderFolder folder;
    // The escaped "\\0" reaches the script as backslash-zero, which the encoder writes as a NUL
    // byte. Only "abc" is expected, in one chunk.
    folder.useFakeEncoder("out abc\\0def\n");
    Recorded recorded;
    RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    ASSERT_EQ(recorded.chunks.size(), 1u);
    EXPECT_EQ(recorded.chunks[0], "abc");
}

TEST(RunEncoder, MarkerSplitAcrossReadsIsSeenThroughThePreviousChunk) {
    EncoderFolder folder;
    // "ffmpeg version" is split across two writes 400 ms apart. Joining previous and current finds
    // it on the second call, so the run stops and "more" never causes a third call.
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
            // Once the first chunk sets the flag, no further chunk is handed over. The process
            // whose id the encoder wrote must be gone, killed and reaped.
            cancel = true;  // as a Cancel click during the pump would
            return recorded.hook()(previous, current);
        },
        [&] { return cancel; }, [&] { ++pumps; });
    EXPECT_EQ(run.outcome, RunOutcome::Cancelled);
    EXPECT_EQ(recorded.chunks, std::vector<std::string>{"started"});
    EXPECT_GE(pumps, 1);
    EXPECT_FALSE(ProcessExists(folder.readEncoderFile("encoder.pid")));
}

#ifndef _WIN32
TEST(RunEncoder, CancelAlsoEndsWhatTheEncoderStarted) {
    EncoderFolder folder;
    // The encoder forks a helper that pauses until killed, and cancelling must end it as well.
    folder.useFakeEncoder("spawn helper.pid\nout started\nhang\n");
    bool cancel = false;
    const RunResult run = RunEncoder(
        CommandLine(EncoderPath()), "09",
        [&](const std::string&, const std::string&) {
            cancel = true;
            return ChunkAnswer::Continue;
        },
        [&] { return cancel; });
    EXPECT_EQ(run.outcome, RunOutcome::Cancelled);
    const std::string helper = folder.readEncoderFile("helper.pid");
    ASSERT_FALSE(helper.empty());
    // The helper may still be exiting when RunEncoder returns, so this polls for up to two seconds
    // in 10 ms steps.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (ProcessExists(helper) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(ProcessExists(helper));
}
#endif

TEST(RunEncoder, MissingEncoderFailsAtStartAndLeavesNoHandleOpen) {
    EncoderFolder folder;  // no client.exe in it
    const std::size_t before = OpenHandleCount();
    Recorded recorded;
    const RunResult run = RunEncoder(CommandLine(EncoderPath()), "01", recorded.hook());
    EXPECT_EQ(run.outcome, RunOutcome::Failed);
    // The expected code "012" is the "01" passed in followed by 2, where the check's
    // missing-program case gives "002".
    EXPECT_EQ(run.code, "012");
    EXPECT_EQ(OpenHandleCount(), before);
}

TEST(RunEncoder, FinishedRunsLeaveNoHandleOpen) {
    EncoderFolder folder;
    folder.useFakeEncoder("out hello\n");
    const std::size_t before = OpenHandleCount();
    Recorded recorded;
    RunEncoder(CommandLine(EncoderPath()), "09", recorded.hook());
    EXPECT_EQ(OpenHandleCount(), before);
}

TEST(RunEncoder, ExceptionFromTheHookKillsTheEncoderAndReachesTheCaller) {
    EncoderFolder folder;
    folder.useFakeEncoder("pid encoder.pid\nout boom\nhang\n");
    const std::size_t before = OpenHandleCount();
    // The hook's exception must pass through RunEncoder unchanged, after the encoder is killed and
    // its handles closed.
    EXPECT_THROW(RunEncoder(CommandLine(EncoderPath()), "09",
                            [](const std::string&, const std::string&) -> ChunkAnswer {
                                throw std::runtime_error("hook failed");
                            }),
                 std::runtime_error);
    EXPECT_FALSE(ProcessExists(folder.readEncoderFile("encoder.pid")));
    EXPECT_EQ(OpenHandleCount(), before);
}

TEST(RunEncoder, ArgumentsReachTheEncoderWholeWithoutAShell) {
    EncoderFolder folder;
    folder.useFakeEncoder("args received.txt\n");
    // Windows hands the program one text, which cannot hold a double quote inside a quoted
    // argument; POSIX hands over the arguments themselves.
#ifdef _WIN32
    const std::string name = "C:\\a clip; rm -rf x $(id) 'q' %PATH% & ^.mp4";
#else
    // Spaces, a semicolon, $( ) and quotes would be reinterpreted by a shell. The received file
    // must list "-i", the name and "-y" one per line, exactly as given.
    const std::string name = "/tmp/a clip; rm -rf x $(id) \"q\".mp4";
#endif
    CommandLine line(EncoderPath());
    line.bare("-i").quoted(name).bare("-y");
    Recorded recorded;
    RunEncoder(line, "09", recorded.hook());
    EXPECT_EQ(folder.readEncoderFile("received.txt"), "-i\n" + name + "\n-y\n");
}

TEST(RunEncoder, IdleEncoderKeepsPumpingUntilItEnds) {
    EncoderFolder folder;
    folder.useFakeEncoder("pause 300\nout done\n");
    Recorded recorded;
    int pumps = 0;
    const auto started = std::chrono::steady_clock::now();
    // The empty braces leave cancelling off. The pump callback alone counts calls made while the
    // encoder is silent.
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
    // bare() adds text as it is and quoted() wraps it in double quotes. A line with no arguments
    // is just the program.
    line.bare("-i").quoted("D:\\clips\\holiday.avi");
    EXPECT_EQ(line.text(), "C:\\WINDOWS\\serviceqmpx493\\client.exe -i \"D:\\clips\\holiday.avi\"");
    EXPECT_EQ(CommandLine("client.exe").text(), "client.exe");
}

#ifdef _WIN32
TEST(EncoderPathTest, LiesUnderTheWindowsDirectory) {
    std::string path = EncoderPath();
    // Lowercasing makes the comparison ignore the case in which the Windows directory is reported.
    for (char& c : path) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(path, "c:\\windows\\serviceqmpx493\\client.exe");
}
#else
TEST(EncoderPathTest, FollowsTheConfiguredFolderAndItsDefault) {
    {
        EncoderFolder folder;
        // While the folder object exists, EncoderPath lies under its root.
        EXPECT_EQ(EncoderPath(), folder.root().string() + "/serviceqmpx493/client.exe");
    }
    // The folder the build was configured to install the encoder's link into.
    const std::string installed = ORVANTA_ENCODER_FOLDER "/serviceqmpx493/client.exe";
    // An empty ORVANTA_WINDIR is treated like an unset one: both give the configured default.
    testing::SetEnvironment("ORVANTA_WINDIR", "");
    EXPECT_EQ(EncoderPath(), installed);
    testing::UnsetEnvironment("ORVANTA_WINDIR");
    EXPECT_EQ(EncoderPath(), installed);
}
#endif

}  // namespace
}  // namespace orvanta
