/*
 * Checks the facts gathered before a job in a fixed order and returns the first refusal, with its
 * reason and message. The output name and output-is-source checks run only when an output name is
 * given.
 */
#include "job/job_checks.h"

#include "job/job_messages.h"
#include "job/output_filter.h"
#include "media/time_code.h"

namespace orvanta {

std::optional<JobRefusal> CheckBeforeJob(const JobFacts& facts) {
    if (facts.sourceLoaded == false) {
        return JobRefusal{JobRefusalReason::NoSourceLoaded, kNoSourceLoadedText};
    }
    if (facts.sourceFound == false) {
        return JobRefusal{JobRefusalReason::SourceNotFound,
                          SourceNotFoundMessage(facts.sourceName)};
    }
    // A test start equal to the source's duration is refused too, since nothing would be left to
    // test.
    if (facts.testStart &&
        TimeCodeToSeconds(*facts.testStart) >= TimeCodeToSeconds(facts.sourceDuration)) {
        return JobRefusal{JobRefusalReason::TestStartPastEnd,
                          "The test would start at " + *facts.testStart +
                              ", not before the end of the source (" + facts.sourceDuration + ")"};
    }
    // With no output name known yet, the later checks are skipped.
    if (!facts.outputName) {
        return std::nullopt;
    }
    if (std::string problem = OutputNameProblem(*facts.outputName); !problem.empty()) {
        return JobRefusal{JobRefusalReason::OutputNameUnusable, std::move(problem)};
    }
    if (facts.outputIsSource) {
        return JobRefusal{JobRefusalReason::OutputIsSource, kOutputIsSourceText};
    }
    return std::nullopt;
}

}  // namespace orvanta
