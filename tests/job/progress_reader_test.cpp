#include "job/progress_reader.h"

#include <gtest/gtest.h>

#include "job/job_run.h"

namespace orvanta {
namespace {

std::string progressLine(const std::string& time) {
    return "frame=  187 fps= 62 q=-0.0 size=     512kB time=" + time +
           " bitrate= 559.2kbits/s speed=2.5x    \r";
}

TEST(ReadJobChunk, WorkedExamples) {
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
        const ChunkReading reading = ReadJobChunk("", progressLine(row.time), row.total);
        ASSERT_TRUE(reading.progress) << row.time;
        EXPECT_FALSE(reading.failureMarker);
        EXPECT_EQ(reading.progress->gauge, row.gauge) << row.time;
        EXPECT_EQ(reading.progress->status, std::string("Process ") + row.time + " ......");
        EXPECT_EQ(reading.progress->timeText, row.time);
    }
}

TEST(ReadJobChunk, ChunksWithoutAReadableProgressLineGiveNothing) {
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
    const struct {
        const char* name;
        RunResult run;
        bool sawProgress;
        JobVerdict verdict;
        const char* failureText;
    } rows[] = {
        {"clean end", {RunOutcome::Ended, "", 0}, true, JobVerdict::Succeeded, ""},
        {"no progress", {RunOutcome::Ended, "", 0}, false, JobVerdict::Failed, ""},
        {"error status", {RunOutcome::Ended, "", 1}, true, JobVerdict::Failed, "last line"},
        {"crash", {RunOutcome::Ended, "", 139}, true, JobVerdict::Failed, "last line"},
        {"marker", {RunOutcome::Stopped, "", -1}, true, JobVerdict::Failed, "No such file"},
        {"runner failed", {RunOutcome::Failed, "032", -1}, false, JobVerdict::Failed, "032"},
        {"cancelled", {RunOutcome::Cancelled, "", -1}, true, JobVerdict::Cancelled, ""},
    };
    for (const auto& row : rows) {
        const JobOutcome outcome =
            DecideJobOutcome(row.run, row.sawProgress, "No such file", "last line");
        EXPECT_EQ(outcome.verdict, row.verdict) << row.name;
        EXPECT_EQ(outcome.failureText, row.failureText) << row.name;
    }
}

TEST(LastLine, KeepsTheLastNonEmptyLineAcrossChunks) {
    LastLine last;
    last.add("frame=1 size=1kB time=00:00:01.00 bitrate=1\r");
    last.add("Error writing trailer of out.mp4: No space ");
    last.add("left on device\n\n  \r\n");
    EXPECT_EQ(last.text(), "Error writing trailer of out.mp4: No space left on device");
    last.add("  partial tail");
    EXPECT_EQ(last.text(), "partial tail");
}

}  // namespace
}  // namespace orvanta
