#include "job/job_checks.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

JobFacts allWell() {
    JobFacts facts;
    facts.sourceLoaded = true;
    facts.sourceFound = true;
    facts.sourceName = "/videos/clip.mp4";
    facts.testStart = "00:00:10.00";
    facts.sourceDuration = "00:01:00.00";
    facts.outputName = "/videos/fixed.mp4";
    return facts;
}

// Each fact wrong on its own, then two at once: the first check in the order refuses, with the
// message both front ends show.
TEST(CheckBeforeJob, RefusesForTheFirstFactThatFailsWithItsMessage) {
    const struct {
        const char* what;
        void (*spoil)(JobFacts&);
        JobRefusalReason reason;
        const char* message;
    } rows[] = {
        {"nothing loaded", [](JobFacts& f) { f.sourceLoaded = false; },
         JobRefusalReason::NoSourceLoaded, "Please load file at first!"},
        {"source gone", [](JobFacts& f) { f.sourceFound = false; },
         JobRefusalReason::SourceNotFound, "Can not locate the source file: /videos/clip.mp4"},
        {"test at the very end", [](JobFacts& f) { f.testStart = "00:01:00.00"; },
         JobRefusalReason::TestStartPastEnd,
         "The test would start at 00:01:00.00, not before the end of the source (00:01:00.00)"},
        {"no extension", [](JobFacts& f) { f.outputName = "/videos/fixed"; },
         JobRefusalReason::OutputNameUnusable,
         "The name of the corrected video needs an extension, such as .mp4, which tells the "
         "encoder what kind of file to write."},
        {"output is the source", [](JobFacts& f) { f.outputIsSource = true; },
         JobRefusalReason::OutputIsSource, "The target file name is as same as source file"},
        {"nothing loaded and the output is the source",
         [](JobFacts& f) {
             f.sourceLoaded = false;
             f.outputIsSource = true;
         },
         JobRefusalReason::NoSourceLoaded, "Please load file at first!"},
        {"source gone and no extension",
         [](JobFacts& f) {
             f.sourceFound = false;
             f.outputName = "fixed";
         },
         JobRefusalReason::SourceNotFound, "Can not locate the source file: /videos/clip.mp4"},
    };
    EXPECT_EQ(CheckBeforeJob(allWell()), std::nullopt);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        JobFacts facts = allWell();
        row.spoil(facts);
        const std::optional<JobRefusal> refusal = CheckBeforeJob(facts);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->reason, row.reason);
        EXPECT_EQ(refusal->message, row.message);
    }
}

// A front end checks what it knows so far: before the save dialog the windows know no output, and
// orvanta-cli never asks whether a source was loaded.
TEST(CheckBeforeJob, LeavesOutFactsNotKnownYet) {
    JobFacts before;
    before.sourceLoaded = true;
    before.sourceFound = true;
    before.outputIsSource = true;  // with no output named, nothing to compare
    EXPECT_EQ(CheckBeforeJob(before), std::nullopt);

    JobFacts fromTheCommandLine;
    fromTheCommandLine.outputName = "out.mkv";
    EXPECT_EQ(CheckBeforeJob(fromTheCommandLine), std::nullopt);
    fromTheCommandLine.outputName = "out";
    EXPECT_EQ(CheckBeforeJob(fromTheCommandLine)->reason, JobRefusalReason::OutputNameUnusable);
}

}  // namespace
}  // namespace orvanta
