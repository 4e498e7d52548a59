#include "job/correction_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "encoder/encoder_path.h"
#include "support/encoder_folder.h"
#include "support/files.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgressLine =
    "err frame=25 fps=0.0 q=-0.0 size=       1kB time=00:00:05.00 bitrate=   1.6kbits/s\\r\n";

class CorrectionJob : public ::testing::Test {
protected:
    CorrectionJob() { std::ofstream(target, std::ios::binary) << "earlier"; }

    // Runs a job whose encoder is the fake one with this script; Cancel once a progress line came
    // when `cancelOnProgress`.
    JobResult run(const std::string& script, bool cancelOnProgress = false) {
        folder.useFakeEncoder(script);
        std::optional<SafeOutput> output = SafeOutput::Create(target.string());
        EXPECT_TRUE(output);
        bool cancel = false;
        JobRequest request{CommandLine(EncoderPath()), 10.0, "/videos/holiday.mp4",
                           std::move(*output)};
        return RunCorrectionJob(
            std::move(request),
            [&](const JobProgress& progress) {
                gauges.push_back(progress.gauge);
                cancel = cancelOnProgress;
            },
            [&] { return cancel; });
    }

    testing::EncoderFolder folder;
    fs::path target = folder.root() / "fixed.mp4";
    std::vector<int> gauges;
};

TEST_F(CorrectionJob, SuccessReplacesTheTarget) {
    const JobResult result = run(std::string(kProgressLine) + "exit 0\n");
    EXPECT_EQ(result.verdict, JobVerdict::Succeeded);
    EXPECT_EQ(gauges, std::vector<int>{50});
    EXPECT_EQ(testing::FileContents(target), "");  // the fake encoder wrote nothing into its output
    EXPECT_FALSE(testing::PendingFileIn(folder.root()));
}

TEST_F(CorrectionJob, FailureAndCancelLeaveTheTargetAndNoTemporaryFile) {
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
        {"cancel", std::string(kProgressLine) + "hang\n", true, JobVerdict::Cancelled, ""},
    };
    for (const auto& row : rows) {
        const JobResult result = run(row.script, row.cancelOnProgress);
        EXPECT_EQ(result.verdict, row.verdict) << row.name;
        EXPECT_EQ(result.failureText, row.failureText) << row.name;
        EXPECT_EQ(testing::FileContents(target), "earlier") << row.name;
        EXPECT_FALSE(testing::PendingFileIn(folder.root())) << row.name;
    }
}

TEST_F(CorrectionJob, OutputThatCannotTakeTheTargetsPlaceIsKeptAndNamed) {
    fs::remove(target);
    fs::create_directories(target / "inside");  // a folder that a file cannot replace
    const JobResult result = run(std::string(kProgressLine) + "exit 0\n");
    EXPECT_EQ(result.verdict, JobVerdict::Failed);
    const std::string prefix =
        "The corrected video could not replace \"" + target.string() + "\" (";
    EXPECT_EQ(result.failureText.rfind(prefix, 0), 0u) << result.failureText;
    const std::size_t kept = result.failureText.find("it is kept as \"");
    ASSERT_NE(kept, std::string::npos);
    const std::string keptPath =
        result.failureText.substr(kept + 15, result.failureText.size() - kept - 17);
    EXPECT_TRUE(fs::is_regular_file(keptPath)) << keptPath;
}

TEST(JobTexts, TotalAndFailureMessage) {
    EXPECT_EQ(JobTotalSeconds(true, "01:00:00.00"), 60.0);
    EXPECT_EQ(JobTotalSeconds(false, "00:01:30.50"), 90.5);
    EXPECT_EQ(JobFailureMessage("/v/a.mp4", "Assertion failed!"),
              "### /v/a.mp4 ### \nAssertion failed!");
}

}  // namespace
}  // namespace orvanta
