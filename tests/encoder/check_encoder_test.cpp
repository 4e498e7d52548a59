/*
 * Tests CheckEncoder against a table of scripted encoders and, when available, the real ffmpeg.
 * Each row gives the script, or none for a missing program, and the expected answer and code. The
 * rows cover other text, a banner in the wrong case, a banner split across two writes, a banner
 * followed by a hang, and a banner on stderr with a failing exit. All of these must finish within
 * five seconds.
 */
#include "encoder/check_encoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "support/encoder_folder.h"

namespace orvanta {
namespace {

using testing::EncoderFolder;

struct CheckCase {
    const char* name;
    std::optional<std::string> fakeScript;  // nothing: no client.exe at all
    bool answers;
    const char* code;
};

// Lets gtest print a row by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const CheckCase& row, std::ostream* out) {
    *out << row.name;
}

class CheckEncoderCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckEncoderCases, MapsTheRunToAnAnswerAndCode) {
    const CheckCase& row = GetParam();
    EncoderFolder folder;
    if (row.fakeScript) {
        folder.useFakeEncoder(*row.fakeScript);
    }
    const auto started = std::chrono::steady_clock::now();
    const EncoderCheck check = CheckEncoder();
    EXPECT_EQ(check.answers, row.answers);
    EXPECT_EQ(check.code, row.code);
    // A banner followed by a hang passes at once: the encoder is killed, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// The last argument names each instance after its row, as in
// Table/CheckEncoderCases.MapsTheRunToAnAnswerAndCode/SplitBanner, so the names must be unique and
// valid test names.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckEncoderCases,
    ::testing::Values(CheckCase{"Missing", std::nullopt, false, "002"},
                      CheckCase{"OtherText", "out Usage: something else\\n\n", false, ""},
                      CheckCase{"WrongCase", "out FFmpeg Version 5.1\\n\n", false, ""},
                      CheckCase{"SplitBanner", "out ffmpeg ver\npause 200\nout sion 5.1\\n\n", true,
                                ""},
                      CheckCase{"BannerThenHang", "out ffmpeg version 5.1\\n\nhang\n", true, ""},
                      CheckCase{"BannerOnStderr", "err ffmpeg version 5.1\\n\nexit 1\n", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckEncoder, PassesWithTheRealFfmpeg) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    EncoderFolder folder;
    folder.useRealEncoder();
    const EncoderCheck check = CheckEncoder();
    EXPECT_TRUE(check.answers);
    EXPECT_EQ(check.code, "");
}

}  // namespace
}  // namespace orvanta
