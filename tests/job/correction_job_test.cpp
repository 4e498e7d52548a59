/*
 * Drives RunCorrectionJob end to end with a fake encoder whose script emits chosen words, progress
 * lines, an output file, an exit status, a hang or a crash. Each case checks the verdict, the
 * failure or notice text, and what becomes of the target file. The fixture fills the target with
 * "earlier" first, so a failed or cancelled job can be seen to leave it untouched. Each job writes
 * through a SafeOutput whose pending file must be gone afterwards. The later tests call the text
 * helpers directly: read-back problems, left-out tracks, short outputs, expected lengths, totals
 * and failure messages.
 */
#include "job/correction_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "encoder/encoder_path.h"
#include "support/encoder_folder.h"
#include "support/files.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// Its time of 5 s against the request's 10.0 s total gives the single gauge value of 50 that the
// success test expects.
constexpr const char* kProgressLine =
    "err frame=25 fps=0.0 q=-0.0 size=       1kB time=00:00:05.00 bitrate=   1.6kbits/s\\r\n";
// What the fake encoder says of a file, so that the finished output reads back as a video.
constexpr const char* kDescription =
    "err Input #0, mov, from 'x.mp4':\\n  Duration: 00:00:10.00, start: 0.000000, bitrate: 9 "
    "kb/s\\n  Stream #0:0: Video: h264, yuv420p, 320x240\\n  Stream #0:1: Audio: aac\\n\n";
// A job that runs to its end and writes its output.
const std::string kWritingJob = std::string(kDescription) + kProgressLine + "output video\n";

class CorrectionJob : public ::testing::Test {
protected:
    // Every test starts from a target holding "earlier", the text the failure checks look for.
    CorrectionJob() { std::ofstream(target, std::ios::binary) << "earlier"; }

    // Runs a job whose encoder is the fake one with this script; Cancel once a progress line came
    // when `cancelOnProgress`.
    JobResult run(const std::string& script, bool cancelOnProgress = false,
                  const std::string& source = "/videos/holiday.mp4") {
        // The script is installed before the command line is built. SafeOutput::Create picks the
        // pending path the encoder is told to write, and pendingPath is read before the output is
        // moved into the request.
        folder.useFakeEncoder(script);
        std::optional<SafeOutput> output = SafeOutput::Create(target.string());
        EXPECT_TRUE(output);
        bool cancel = false;
        CommandLine line(EncoderPath());
        line.bare("-i").quoted(source).quoted(output->pendingPath());
        // 10.0 is the total in seconds that progress times are measured against.
        JobRequest request{line, 10.0, source, std::move(*output)};
        return RunCorrectionJob(
            std::move(request),
            [&](const JobProgress& progress) {
                // Records each gauge and, when asked to, sets the flag that the cancel callback
                // returns, so the job is cancelled at the first progress line.
                gauges.push_back(progress.gauge);
                cancel = cancelOnProgress;
            },
            [&] { return cancel; });
    }

    testing::EncoderFolder folder;
    // folder.root() holds the target and is also where PendingFileIn looks for a leftover pending
    // file.
    fs::path target = folder.root() / "fixed.mp4";
    std::vector<int> gauges;
};

TEST_F(CorrectionJob, SuccessReplacesTheTarget) {
    const JobResult result = run(kWritingJob + "exit 0\n");
    EXPECT_EQ(result.verdict, JobVerdict::Succeeded);
    EXPECT_EQ(result.notice, "");
    EXPECT_EQ(gauges, std::vector<int>{50});
    EXPECT_EQ(testing::FileContents(target), "video");
    EXPECT_FALSE(testing::PendingFileIn(folder.root()));
}

// The output is read back with a probe only when the job's own run did not describe it as
// holding a picture and a sound stream, or its layout does not show it whole; an output whose
// layout shows it unfinished fails unprobed. Every run of the encoder leaves a mark.
TEST_F(CorrectionJob, OnlyAnOutputNotShownWholeIsReadBack) {
    // Unlike kWritingJob, this adds an Output section naming a picture and a sound stream.
    const std::string described = std::string(kDescription) +
                                  "err Output #0, mp4, to 'x.mp4':\\n  Stream #0:0: Video: h264, "
                                  "yuv420p, 320x240\\n  Stream #0:1: Audio: aac, 44100 Hz\\n\n" +
                                  kProgressLine;
    // An MP4's boxes: the file type, then the index the muxer writes as it closes the file.
    const std::string typeBox = "\\0\\0\\0\\x10ftypisom\\0\\0\\x02\\0";
    // The doubled backslashes leave the escapes to the fake encoder's script rather than to the
    // C++ compiler; this file ends with an index box that has only its eight-byte header.
    const std::string wholeMp4 = typeBox + "\\0\\0\\0\\x08moov";
    const std::string unclosedMp4 = typeBox + "\\0\\0\\x10\\0mdat";  // runs past the end
    const struct {
        const char* name;
        std::string script;
        // The number of times the fake encoder ran: once for the job, and a second time when the
        // output was probed.
        std::size_t runs;
        JobVerdict verdict;
    } rows[] = {
        {"described, whole", described + "output " + wholeMp4 + "\nmark runs\nexit 0\n", 1,
         JobVerdict::Succeeded},
        {"described, layout unknown", described + "output video\nmark runs\nexit 0\n", 2,
         JobVerdict::Succeeded},
        {"not described", kWritingJob + "mark runs\nexit 0\n", 2, JobVerdict::Succeeded},
        {"described, unfinished", described + "output " + unclosedMp4 + "\nmark runs\nexit 0\n", 1,
         JobVerdict::Failed},
    };
    for (const auto& row : rows) {
        // Each row starts with no marks and a fresh "earlier" target, since a succeeding row
        // replaces the target.
        fs::remove(folder.encoderFolder() / "runs");
        std::ofstream(target, std::ios::binary) << "earlier";
        const JobResult result = run(row.script);
        EXPECT_EQ(result.verdict, row.verdict) << row.name << result.failureText;
        const std::string marks = testing::FileContents(folder.encoderFolder() / "runs");
        EXPECT_EQ(static_cast<std::size_t>(std::count(marks.begin(), marks.end(), '\n')), row.runs)
            << row.name;
        // The target keeps "earlier" exactly when the verdict is Failed, so the unfinished row
        // fails without replacing it and without a probe.
        EXPECT_EQ(testing::FileContents(target) == "earlier", row.verdict == JobVerdict::Failed)
            << row.name;
    }
}

// The source's name and tags come back in the encoder's output; markers there are not its words.
TEST_F(CorrectionJob, MarkersInEchoedNamesAndTagsDoNotFailTheJob) {
    // The source's path and a metadata comment echo "No such file" and "Assertion failed!", words
    // that fail a job when the encoder says them itself, as the marker row of the next test shows.
    const std::string echoes =
        "err Input #0, mov, from '/videos/No such file.mp4':\\n  Metadata:\\n    comment         "
        ": Assertion failed!\\n                    : No such file\\n"
        "  Duration: 00:00:10.00, start: 0.000000\\n\n";
    const JobResult result =
        run(echoes + kWritingJob + "exit 0\n", false, "/videos/No such file.mp4");
    EXPECT_EQ(result.verdict, JobVerdict::Succeeded) << result.failureText;
    EXPECT_EQ(testing::FileContents(target), "video");
}

TEST_F(CorrectionJob, FailureAndCancelLeaveTheTargetAndNoTemporaryFile) {
    // In the marker row the fake encoder hangs after its words, so the job ends on the marker and
    // not on an exit. A run with no progress line fails with no text. Fixed texts stand in for the
    // encoder's words for a full disk, a missing sound stream, and a missing or unreadable output.
    const struct {
        const char* name;
        std::string script;
        bool cancelOnProgress;
        JobVerdict verdict;
        const char* failureText;
    } rows[] = {
        {"bad exit", std::string(kProgressLine) + "err Conversion failed!\\n\nexit 1\n", false,
         JobVerdict::Failed, "Conversion failed!"},
        {"marker", "err x.mp4: No such file or directory\\n\nhang\n", false, JobVerdict::Failed,
         "No such file"},
        {"no progress", "exit 0\n", false, JobVerdict::Failed, ""},
        {"nothing written", std::string(kDescription) + kProgressLine, false, JobVerdict::Failed,
         "The encoder ended without writing the corrected video."},
        {"unreadable output", std::string(kProgressLine) + "output x\n", false, JobVerdict::Failed,
         "The encoder's output cannot be read back as a video with sound."},
        {"full disk",
         std::string(kProgressLine) +
             "err av_interleaved_write_frame(): No space left on device\\n\n"
             "err Error writing trailer of x.mp4: No space left on device\\n\n"
             "err Conversion failed!\\n\nexit 1\n",
         false, JobVerdict::Failed,
         "The disk is full: the corrected video could not be written whole."},
        {"missing stream",
         "err Stream map '1:a' matches no streams.\\n"
         "To ignore this, add a trailing '?' to the map.\\n\nexit 1\n",
         false, JobVerdict::Failed, "This video has no sound track to shift."},
        {"cancel", std::string(kProgressLine) + "hang\n", true, JobVerdict::Cancelled, ""},
    };
    for (const auto& row : rows) {
        const JobResult result = run(row.script, row.cancelOnProgress);
        EXPECT_EQ(result.verdict, row.verdict) << row.name;
        EXPECT_EQ(result.failureText, row.failureText) << row.name;
        // Whatever the failure, a cancel included, the target keeps "earlier" and no pending file
        // is left in the folder.
        EXPECT_EQ(testing::FileContents(target), "earlier") << row.name;
        EXPECT_FALSE(testing::PendingFileIn(folder.root())) << row.name;
    }
}

#ifndef _WIN32
// The fake encoder's crash ends it with signal 6, named Aborted; this test is compiled only where
// _WIN32 is not defined.
TEST_F(CorrectionJob, ACrashIsNamedWithItsSignal) {
    const JobResult result = run(std::string(kProgressLine) + "crash\n");
    EXPECT_EQ(result.verdict, JobVerdict::Failed);
    EXPECT_EQ(result.failureText, "The encoder was ended by signal 6 (Aborted).");
    EXPECT_EQ(testing::FileContents(target), "earlier");
}
#endif

TEST_F(CorrectionJob, OutputThatCannotTakeTheTargetsPlaceIsKeptAndNamed) {
    fs::remove(target);
    // A non-empty folder at the target's path cannot be replaced by a file, so the move fails
    // after a successful encode.
    fs::create_directories(target / "inside");  // a folder that a file cannot replace
    const JobResult result = run(kWritingJob + "exit 0\n");
    EXPECT_EQ(result.verdict, JobVerdict::Failed);
    const std::string prefix =
        "The corrected video could not replace \"" + target.string() + "\" (";
    // rfind from position 0 is a starts-with test: only a match at the front returns 0.
    EXPECT_EQ(result.failureText.rfind(prefix, 0), 0u) << result.failureText;
    const std::size_t kept = result.failureText.find("it is kept as \"");
    ASSERT_NE(kept, std::string::npos);
    // 15 skips the text `it is kept as "`, and 17 removes those 15 characters plus the two closing
    // characters, leaving the kept path, which must still exist as a file.
    const std::string keptPath =
        result.failureText.substr(kept + 15, result.failureText.size() - kept - 17);
    EXPECT_TRUE(fs::is_regular_file(keptPath)) << keptPath;
}

// A copying encoder's progress time can stand far from the length its output has (0.0 s for a
// WebM copy, 1.1 s for a MOV with an edit list): the output's own length is what counts.
TEST_F(CorrectionJob, TheLengthCheckReadsTheOutputsOwnLength) {
    const struct {
        const char* progress;
        const char* notice;
    } rows[] = {
        {"time=00:00:00.00", ""},
        {"time=00:00:01.10", ""},
    };
    for (const auto& row : rows) {
        folder.useFakeEncoder(std::string(kDescription) + "err frame=25 fps=0.0 size=1kB " +
                              row.progress + " bitrate=1.6kbits/s\\r\noutput video\nexit 0\n");
        std::optional<SafeOutput> output = SafeOutput::Create(target.string());
        ASSERT_TRUE(output);
        CommandLine line(EncoderPath());
        line.bare("-i").quoted("/videos/holiday.webm").quoted(output->pendingPath());
        JobRequest request{line, 10.0, "/videos/holiday.webm", std::move(*output)};
        // The description gives the output 10 s, matching the expected 10, while the progress time
        // says 0 or 1.1 s; success with no notice shows that the progress time is not what is
        // compared.
        request.expectedSeconds = 10;  // the description says the output is 10 s long
        request.expectedIsSourceLength = true;
        const JobResult result = RunCorrectionJob(
            std::move(request), [](const JobProgress&) {}, [] { return false; });
        EXPECT_EQ(result.verdict, JobVerdict::Succeeded) << row.progress;
        EXPECT_EQ(result.notice, row.notice) << row.progress;
    }
}

// An encoder that could not write or close its output may still end with status 0, and what it
// wrote may still read back: its own words fail the job, and name a full disk.
TEST_F(CorrectionJob, AnOutputNotWrittenWholeFailsWhateverTheStatus) {
    const struct {
        const char* name;
        std::string words;
        const char* failureText;
    } rows[] = {
        {"full disk in the trailer",
         "err Error writing trailer of x.mp4: No space left on device\\n\n"
         "err Error closing file x.mp4: No space left on device\\n\n",
         "The disk is full: the corrected video could not be written whole."},
        {"full disk on the way", "err av_interleaved_write_frame(): No space left on device\\n\n",
         "The disk is full: the corrected video could not be written whole."},
        {"another failure to close", "err Error closing file x.mp4: Input/output error\\n\n",
         "The corrected video could not be written whole: Error closing file x.mp4: Input/output "
         "error"},
    };
    for (const auto& row : rows) {
        // kWritingJob writes a readable output and the script exits 0, yet the encoder's words
        // about writing or closing the file fail the job. A full disk gets its own text, and other
        // close errors are quoted.
        const JobResult result = run(kWritingJob + row.words + "exit 0\n");
        EXPECT_EQ(result.verdict, JobVerdict::Failed) << row.name;
        EXPECT_EQ(result.failureText, row.failureText) << row.name;
        EXPECT_EQ(testing::FileContents(target), "earlier") << row.name;
        EXPECT_FALSE(testing::PendingFileIn(folder.root())) << row.name;
    }
}

// An output clearly shorter than its source (one overwritten while it was copied, say) fails.
TEST_F(CorrectionJob, AnOutputClearlyShorterThanExpectedFails) {
    folder.useFakeEncoder(kWritingJob + "exit 0\n");  // it reads back 10 s long
    std::optional<SafeOutput> output = SafeOutput::Create(target.string());
    ASSERT_TRUE(output);
    CommandLine line(EncoderPath());
    line.bare("-i").quoted("/videos/holiday.mp4").quoted(output->pendingPath());
    JobRequest request{line, 60.0, "/videos/holiday.mp4", std::move(*output)};
    // 60 s are expected from the source but the output reads back as 10 s, so the failure text
    // quotes both lengths and the target is not replaced.
    request.expectedSeconds = 60;
    request.expectedIsSourceLength = true;
    const JobResult result = RunCorrectionJob(
        std::move(request), [](const JobProgress&) {}, [] { return false; });
    EXPECT_EQ(result.verdict, JobVerdict::Failed);
    EXPECT_EQ(result.failureText,
              "The output is 10.0 s long, the source 60.0 s: the source may be damaged, or it "
              "changed while it was read.");
    EXPECT_EQ(testing::FileContents(target), "earlier");
    EXPECT_FALSE(testing::PendingFileIn(folder.root()));
}

TEST(JobTexts, ReadBackProblems) {
    // With empty words, a first argument of 0 or 4096 counts as a full disk; at 1 << 30 only the
    // no-space words do.
    EXPECT_TRUE(LooksLikeAFullDisk(0, ""));
    EXPECT_TRUE(LooksLikeAFullDisk(4096, ""));
    EXPECT_TRUE(
        LooksLikeAFullDisk(1 << 30, "[mp4 @ 0x1] Error writing trailer: No space left on device"));
    EXPECT_FALSE(LooksLikeAFullDisk(1 << 30, "Error while decoding stream #0:1"));
    const std::string full = "The disk is full: the corrected video could not be written whole.";
    // The fifth field's words are quoted in the close-failure text, except in the last row, where
    // the full-disk text takes their place.
    const struct {
        WrittenOutput output;
        std::string text;
    } rows[] = {
        // what reads back whole stands, however little room is left
        {{true, false, true, true, ""}, ""},
        {{false, false, false, false, ""},
         "The encoder ended without writing the corrected video."},
        {{true, false, false, false, ""},
         "The encoder's output cannot be read back as a video with sound."},
        {{true, false, false, true, ""}, full},
        {{false, false, false, true, ""}, full},
        // a file that reads back but whose close failed, or whose layout is unfinished
        {{true, false, true, false, "Error closing file : Input/output error"},
         "The corrected video could not be written whole: Error closing file : Input/output error"},
        {{true, true, true, false, ""},
         "The encoder did not finish the corrected video's file: it is not whole."},
        {{true, true, false, true, "Error writing trailer of : No space left on device"}, full},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ReadBackProblemText(row.output), row.text) << row.text;
    }
}

TEST(JobTexts, TracksAnEncodingJobLeavesOut) {
    // Builds a MediaInfo with only the sound and subtitle track counts set.
    const auto tracks = [](int sound, int subtitles) {
        MediaInfo info;
        info.audioTracks = sound;
        info.subtitleTracks = subtitles;
        return info;
    };
    const std::string way =
        " left out: the output keeps the first sound track only. Copying the picture (\"Copy the "
        "picture (no re-encode)\", or --copy-video) keeps every track.";
    // Encoding keeps the first sound track, so the text counts the sound tracks beyond it and
    // every subtitle track. A count of one is written without its number and takes "is" when it is
    // the only kind. With no sound track at all, nothing is reported.
    const struct {
        int sound;
        int subtitles;
        std::string text;
    } rows[] = {
        {1, 0, ""},
        {0, 0, ""},
        {2, 0, "The source's other sound track is" + way},
        {3, 0, "The source's 2 other sound tracks are" + way},
        {1, 1, "The source's subtitle track is" + way},
        {2, 1, "The source's other sound track and subtitle track are" + way},
        {1, 4, "The source's 4 subtitle tracks are" + way},
    };
    CorrectionSettings encoding;
    for (const auto& row : rows) {
        EXPECT_EQ(LeftOutTracksText(encoding, tracks(row.sound, row.subtitles)), row.text)
            << row.sound << " " << row.subtitles;
    }
    CorrectionSettings copying;
    copying.copyVideo = true;
    // Copying the picture keeps every track, so even three sound and two subtitle tracks give no
    // text.
    EXPECT_EQ(LeftOutTracksText(copying, tracks(3, 2)), "");
}

TEST(JobTexts, ShortOutputAndDecodingErrors) {
    // 9.6 s of an expected 10 passes while 3.8 s fails. The third argument chooses whether the
    // expected length is named as the source's, and an expected 0 leaves nothing to compare.
    EXPECT_EQ(ShortOutputText(9.6, 10, true), "");
    EXPECT_EQ(ShortOutputText(3.8, 10, true),
              "The output is 3.8 s long, the source 10.0 s: the source may be damaged, or it "
              "changed while it was read.");
    EXPECT_EQ(ShortOutputText(3.8, 60, false),
              "The output is 3.8 s long, 60.0 s were expected: the source may be damaged, or it "
              "changed while it was read.");
    EXPECT_EQ(ShortOutputText(1, 0, false), "");  // nothing expected: nothing to compare
    EXPECT_EQ(SuccessNotice("[h264 @ 0x1] error while decoding MB 1 2"),
              "The encoder reported errors decoding the source ([h264 @ 0x1] error while "
              "decoding MB 1 2): the output may show them.");
    EXPECT_EQ(SuccessNotice(""), "");
}

TEST(JobTexts, ExpectedLengthFollowsTheSlowerSpeedAndTheTestsMinute) {
    CorrectionSettings settings;
    // With default settings the expected length is the source's 100 s. At motion 50% and tempo
    // 200%, the slower of the two doubles it to 200 s, and a third argument lowers it to 20 or 60.
    EXPECT_EQ(ExpectedOutputSeconds(settings, 100, std::nullopt), 100);
    settings.tempoPercent = 200;
    settings.motionPercent = 50;
    EXPECT_EQ(ExpectedOutputSeconds(settings, 100, std::nullopt), 200);
    EXPECT_EQ(ExpectedOutputSeconds(settings, 100, 90.0), 20);
    EXPECT_EQ(ExpectedOutputSeconds(settings, 100, 10.0), 60);
}

TEST(JobTexts, TotalAndFailureMessage) {
    // With the first argument true the total is 60 s even for an hour-long duration; with it false
    // the duration text is read, and 1 min 30.50 s gives 90.5.
    EXPECT_EQ(JobTotalSeconds(true, "01:00:00.00"), 60.0);
    EXPECT_EQ(JobTotalSeconds(false, "00:01:30.50"), 90.5);
    EXPECT_EQ(JobFailureMessage("/v/a.mp4", "Assertion failed!"),
              "### /v/a.mp4 ### \nAssertion failed!");
}

}  // namespace
}  // namespace orvanta
