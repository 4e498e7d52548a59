/*
 * Checks how encoder output is read while a job runs and judged when it ends. ReadJobChunk takes
 * the previous chunk, the current chunk and the expected length. It returns either a progress
 * reading, with a gauge, a status and a time text, or a failure marker, and a marker chunk gives
 * no progress. DecideJobOutcome combines the runner's result, whether progress was ever seen, the
 * marker text and an EncoderReport into a verdict and a failure text. EncoderReport gathers chunks
 * across reads, so its answers must not depend on where the output was split.
 */
#include "job/progress_reader.h"

#include <gtest/gtest.h>

#include "job/job_run.h"
#include "platform/child_signals.h"

namespace orvanta {
namespace {

// Builds one status line around the given time, with size=, time= and bitrate= in that order and a
// closing carriage return, which is the shape the reader accepts.
std::string progressLine(const std::string& time) {
    return "frame=  187 fps= 62 q=-0.0 size=     512kB time=" + time +
           " bitrate= 559.2kbits/s speed=2.5x    \r";
}

// The gauge is the time reached as a share of the expected length, rounded half to even and held
// to 0..100.
TEST(ReadJobChunk, GaugeIsTheTimeReachedAsAShareOfTheTotal) {
    // Each row gives the expected length in seconds, the time field and the gauge. For example,
    // 20.48 of 82 s is 24.97 %, which rounds to 25, and 7.5 of 60 is exactly 12.5, which goes to
    // the even 12.
    const struct {
        double total;
        const char* time;
        int gauge;
    } rows[] = {
        {60, "00:00:07.50", 12},  // 12.5 to the even neighbour
        {60, "00:00:22.50", 38},  // 37.5
        {60, "00:01:00.00", 100},  {82, "00:00:20.48", 25},
        {5400, "00:45:00.00", 50}, {30, "00:01:00.00", 100},  // past the total: held at 100
        {60, "00:00:00.00", 0},    {0, "00:00:10.00", 0},     // no total: the gauge stays at 0
        {60, "-00:00:00.02", 0},
    };
    for (const auto& row : rows) {
        // The previous chunk is empty, so no marker can be found and only the status line is read.
        const ChunkReading reading = ReadJobChunk("", progressLine(row.time), row.total);
        ASSERT_TRUE(reading.progress) << row.time;
        EXPECT_FALSE(reading.failureMarker);
        EXPECT_EQ(reading.progress->gauge, row.gauge) << row.time;
        // The status and the time text repeat the time field as written, the negative one too,
        // while the gauge alone is held to 0..100.
        EXPECT_EQ(reading.progress->status, std::string("Process ") + row.time + " ......");
        EXPECT_EQ(reading.progress->timeText, row.time);
    }
}

TEST(ReadJobChunk, ChunksWithoutAReadableProgressLineGiveNothing) {
    // Each chunk breaks one rule: a missing field, a cut or unreadable time, fields out of order,
    // or a time so large the gauge would overflow. None may give a reading or pass for a failure
    // marker.
    for (const std::string& chunk : {
             std::string("frame=1 size=  1kB bitrate=1"),             // no time
             std::string("time=00:00:01.00 bitrate=1kbits/s"),        // no size
             std::string("size=  1kB time=00:00:01.0"),               // cut before bitrate
             std::string("size=N/A time=N/A bitrate=N/A speed=N/A"),  // no time known
             std::string("size=  1kB time=00:00 bitrate=1"),          // two fields
             std::string("size=  1kB time=aa:bb:cc bitrate=1"),
             std::string("size=  1kB bitrate=1 time=00:00:01.00"),  // bitrate before time
             std::string("size=  1kB time=1e308:00:00 bitrate=1"),  // would overflow the gauge
         }) {
        const ChunkReading reading = ReadJobChunk("", chunk, 60);
        EXPECT_FALSE(reading.progress) << chunk;
        EXPECT_FALSE(reading.failureMarker) << chunk;
    }
}

// A read on a busy machine may bring several progress lines, the last one perhaps cut: the
// latest that reads counts, or the job's end would look short of its length.
TEST(ReadJobChunk, TheLatestReadableLineOfAChunkCounts) {
    // The lines are joined by carriage returns, split by a newline, followed by a cut tail or
    // followed by an all-N/A line. An unreadable tail is skipped, and the search goes on back to
    // the last line that reads.
    const struct {
        std::string chunk;
        const char* time;
    } rows[] = {
        {progressLine("00:00:00.00") + progressLine("00:00:03.96") + "\n", "00:00:03.96"},
        {progressLine("00:00:01.00") + "\n" + progressLine("00:00:02.00"), "00:00:02.00"},
        {progressLine("00:00:01.00") + "frame=  190 fps= 62 q=-0.0 size=     520kB time=00:00:0",
         "00:00:01.00"},
        {progressLine("00:00:01.00") + "size=N/A time=N/A bitrate=N/A\r", "00:00:01.00"},
    };
    for (const auto& row : rows) {
        const ChunkReading reading = ReadJobChunk("", row.chunk, 60);
        ASSERT_TRUE(reading.progress) << row.chunk;
        EXPECT_EQ(reading.progress->timeText, row.time) << row.chunk;
    }
}

// Markers are sought in the previous and current chunks read together, so a marker cut at the read
// boundary is still found. When both markers appear, the assertion is reported whichever comes
// first.
TEST(ReadJobChunk, FindsMarkersSplitBetweenChunks) {
    const struct {
        const char* previous;
        const char* current;
        const char* marker;
    } rows[] = {
        {"...Assertion fa", "iled! at x.c", "Assertion failed!"},
        {"in.mp4: No such f", "ile or directory", "No such file"},
        {"No such file", "Assertion failed!", "Assertion failed!"},  // both: the assertion wins
        {"Assertion failed!", "No such file", "Assertion failed!"},
    };
    for (const auto& row : rows) {
        const ChunkReading reading = ReadJobChunk(row.previous, row.current, 60);
        ASSERT_TRUE(reading.failureMarker) << row.current;
        EXPECT_EQ(*reading.failureMarker, row.marker);
        EXPECT_FALSE(reading.progress);
    }
    // A marker chunk is not read for progress even when it holds a progress line.
    EXPECT_FALSE(ReadJobChunk("No such file", progressLine("00:00:01.00"), 60).progress);
}

TEST(DecideJobOutcome, SucceedsOnlyOnACleanEndAfterProgress) {
    // The report holds a write error followed by the closing summary, and an error status must
    // turn into the error line, not the summary.
    EncoderReport report;
    report.add("[mp4 @ 0x1] Error writing trailer: No space left on device\nConversion failed!\n");
    // Each row gives a run outcome, a message, a status and, in the signal row, a signal number.
    // An ended run succeeds only with status 0 and progress seen. A signal is described instead of
    // quoting the report, a stopped run takes the marker text passed in, a failed runner passes
    // its own message on, and a cancellation gets its own verdict with no text.
    const struct {
        const char* name;
        RunResult run;
        bool sawProgress;
        JobVerdict verdict;
        std::string failureText;
    } rows[] = {
        {"clean end", {RunOutcome::Ended, "", 0}, true, JobVerdict::Succeeded, ""},
        {"no progress", {RunOutcome::Ended, "", 0}, false, JobVerdict::Failed, ""},
        {"error status",
         {RunOutcome::Ended, "", 1},
         true,
         JobVerdict::Failed,
         "[mp4 @ 0x1] Error writing trailer: No space left on device"},
        {"signal",
         {RunOutcome::Ended, "", 137, 9},
         true,
         JobVerdict::Failed,
         "The encoder was ended by signal 9 (" + SignalDescription(9) + ")."},
        {"marker", {RunOutcome::Stopped, "", -1}, true, JobVerdict::Failed, "No such file"},
        {"runner failed", {RunOutcome::Failed, "032", -1}, false, JobVerdict::Failed, "032"},
        {"cancelled", {RunOutcome::Cancelled, "", -1}, true, JobVerdict::Cancelled, ""},
    };
    for (const auto& row : rows) {
        const JobOutcome outcome =
            DecideJobOutcome(row.run, row.sawProgress, "No such file", report);
        EXPECT_EQ(outcome.verdict, row.verdict) << row.name;
        EXPECT_EQ(outcome.failureText, row.failureText) << row.name;
    }
}

// A line split across two add() calls must be joined before it is judged. Blank and
// whitespace-only lines never replace the last line, leading spaces are trimmed, and an unfinished
// tail still counts as the last line.
TEST(EncoderReport, KeepsTheLastLineAndTheLastErrorAcrossChunks) {
    EncoderReport report;
    report.add("frame=1 size=1kB time=00:00:01.00 bitrate=1\r");
    EXPECT_EQ(report.errorLine(), "");
    report.add("Error writing trailer of out.mp4: No space ");
    report.add("left on device\n\n  \r\nConversion failed!\n");
    EXPECT_EQ(report.lastLine(), "Conversion failed!");
    EXPECT_EQ(report.errorLine(), "Error writing trailer of out.mp4: No space left on device");
    report.add("  partial tail");
    EXPECT_EQ(report.lastLine(), "partial tail");
}

// The output the encoder describes holds a picture and a sound stream only when both stream
// lines stand in the output's own description, two spaces in.
TEST(EncoderReport, TellsWhetherTheDescribedOutputHoldsPictureAndSound) {
    // The input's own stream lines are also two spaces in, so only those after the Output header
    // may count.
    const std::string input =
        "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'in.mp4':\n  Duration: 00:00:06.00\n"
        "  Stream #0:0(und): Video: h264 (High), yuv420p, 320x240, 25 fps\n"
        "  Stream #0:1(und): Audio: aac (LC), 44100 Hz, mono, fltp\n";
    const std::string output =
        "Output #0, matroska, to 'out.mkv':\n  Metadata:\n"
        "    encoder         : Lavf59.27.100\n";
    const std::string picture = "  Stream #0:0: Video: h264 (High), yuv420p, 320x240\n";
    const std::string sound = "  Stream #0:1: Audio: aac (LC), 44100 Hz, mono, fltp\n";
    // The mapping header starts at column zero and so closes the output's description.
    const std::string mapping = "Stream mapping:\n  Stream #0:0 -> #0:0 (copy)\n";
    // A line deeper than two spaces is no stream line, a column-zero line such as the quit prompt
    // ends the description, and CRLF endings count as plain line ends.
    const struct {
        const char* name;
        std::string words;
        bool described;
    } rows[] = {
        {"both in the output", input + output + picture + sound + mapping, true},
        {"the words end with the description", input + output + picture + sound, true},
        {"the input's streams only", input + output + mapping, false},
        {"no sound in the output", input + output + picture + mapping, false},
        // A tag, however named, stands deeper than a stream line.
        {"a tag posing as a stream",
         input + output + picture + "    Stream #0:1: Audio: aac\n      Stream #0:1: Audio: x\n",
         false},
        {"streams after the description ended",
         input + output + picture + "Press [q] to stop\n" + sound, false},
        {"Windows line ends",
         input + "Output #0, mp4, to 'o.mp4':\r\n  Stream #0:0: Video: h264\r\n"
                 "  Stream #0:1: Audio: aac\r\n",
         true},
    };
    // Each row is fed whole and then one byte per call, and both readings must agree.
    for (const auto& row : rows) {
        EncoderReport whole;
        whole.add(row.words);
        EXPECT_EQ(whole.describedOutputWithPictureAndSound(), row.described) << row.name;
        EncoderReport byteByByte;  // a read may end anywhere
        for (const char c : row.words) {
            byteByByte.add(std::string(1, c));
        }
        EXPECT_EQ(byteByByte.describedOutputWithPictureAndSound(), row.described) << row.name;
    }
}

// Lines naming a write, decode, file or permission problem, or a map that matches nothing, are
// errors. The closing summary, advice, a progress line holding error=0 and stream lines are not.
// MissingStreamText picks its message by the map's stream letter: a gives sound, v gives picture,
// and anything else gives empty text.
TEST(EncoderErrorLines, ErrorsAndMissingStreamsAreRecognised) {
    for (const char* line :
         {"av_interleaved_write_frame(): No space left on device",
          "[h264 @ 0x55] error while decoding MB 12 3",
          "[mov,mp4 @ 0x1] stream 0, offset 0x30: partial file", "out.mp4: Permission denied",
          "Stream map '1:a' matches no streams."}) {
        EXPECT_TRUE(IsEncoderErrorLine(line)) << line;
    }
    for (const char* line :
         {"Conversion failed!", "To ignore this, add a trailing '?' to the map.",
          "frame=9 size=1kB time=00:00:01.00 bitrate=1 error=0", "  Stream #0:0: Video: h264"}) {
        EXPECT_FALSE(IsEncoderErrorLine(line)) << line;
    }
    EXPECT_EQ(MissingStreamText("Stream map '1:a' matches no streams."), kNoSoundText);
    EXPECT_EQ(MissingStreamText("Stream map '0:v:0' matches no streams."), kNoPictureText);
    EXPECT_EQ(MissingStreamText("Stream map '0:s' matches no streams."), "");
    EXPECT_EQ(MissingStreamText("Conversion failed!"), "");
}

TEST(EncoderErrorLines, AContainerThatCannotHoldATrackIsRecognised) {
    // Each row pairs an encoder line with the part of the source it refuses. A bare "Error
    // initializing" line, the codec phrase without its container words, or the phrase inside a
    // file name gives empty text.
    const std::pair<const char*, const char*> rows[] = {
        {"[mp4 @ 0x55a3] Could not find tag for codec vp8 in stream #0, codec not currently "
         "supported in container",
         "the source's vp8 track"},
        {"[ipod @ 0x1] Could not find tag for codec dvd_subtitle in stream #2, codec not currently "
         "supported in container",
         "the source's dvd_subtitle track"},
        {"[webm @ 0x55c8] Only VP8 or VP9 or AV1 video and Vorbis or Opus audio and WebVTT "
         "subtitles are supported for WebM.",
         "the source's tracks other than VP8, VP9 or AV1 pictures, Vorbis or Opus sound and WebVTT "
         "subtitles"},
        {"[avi @ 0x55e6] Subtitle streams other than DivX XSUB is not implemented. Update your "
         "FFmpeg version to the newest one from Git.",
         "the source's subtitles"},
        {"Error initializing output stream 0:2 -- Subtitle encoding currently only possible from "
         "text to text or bitmap to bitmap",
         "the source's picture subtitles"},
        {"Error initializing output stream 0:1 -- ", ""},
        {"Could not find tag for codec vp8", ""},
        {"Input #0, mp4, from 'Could not find tag for codec x.mp4':", ""},
    };
    for (const auto& [line, refusal] : rows) {
        EXPECT_EQ(ContainerRefusal(line), refusal) << line;
    }
    // The extension is given in lower case, so Into.MP4 reads as .mp4, and a path without one is
    // called the chosen file.
    EXPECT_EQ(ContainerRefusalText("/v/Into.MP4", "the source's vp8 track"),
              "A .mp4 file cannot hold the source's vp8 track. MKV keeps every track.");
    EXPECT_EQ(ContainerRefusalText("/v/into", "the source's subtitles"),
              "The chosen file cannot hold the source's subtitles. MKV keeps every track.");
}

}  // namespace
}  // namespace orvanta
