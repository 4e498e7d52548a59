// A video's sound replaced by a recording of the same moments, with the real ffmpeg, measured
// back against the clean sound the recording and the camera were both made from.
#include "job/sound_replacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "encoder/encoder_path.h"
#include "measure/alignment_words.h"
#include "measure/recording_measurement.h"
#include "media/probe.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/placement_error.h"
#include "support/recording_corpus.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr int kRate = 8000;

// The channel layout of the first sound, as the encoder describes it:
//   Stream #0:1(und): Audio: flac, 48000 Hz, 5.1(side), s16 (default)
std::string firstSoundLayout(const fs::path& file) {
    const std::string description =
        CommandOutput(RealFfmpeg() + " -nostdin -hide_banner -i " + ShellQuoted(file.string()));
    const std::size_t sound = description.find(": Audio: ");
    if (sound == std::string::npos) {
        return {};
    }
    const std::size_t rate = description.find(" Hz, ", sound);
    const std::size_t end = description.find_first_of(",\r\n", rate + 5);
    return rate == std::string::npos ? std::string() : description.substr(rate + 5, end - rate - 5);
}

MediaInfo probed(const fs::path& path) {
    MediaInfo info;
    EXPECT_TRUE(ProbeMediaInfo(path.string(), info).ok) << path;
    info.fileName = path.string();
    return info;
}

class SoundReplacementJob : public ::testing::Test {
protected:
    SoundReplacementJob() { folder.useRealEncoder(); }
    EncoderFolder folder;
    const fs::path clean = CleanSound("replace-clean.wav", 7, 100);
};

// Replace, then measure the output against the clean truth: from the first frame to the last the
// sound lands within a millisecond, drift included, and the picture's packets are the source's.
TEST_F(SoundReplacementJob, PlacesTheRecordingWithinAMillisecondFromFirstToLastFrame) {
    struct Case {
        std::string video;      // the camera's file name
        std::string recording;  // the recording's
        double recordingStart;  // in the clean sound
        double recordingSeconds;
        CameraTake take;
        std::string output;
        bool keepCamera;
        std::vector<double> checked;  // output times where the recording covers the picture
    };
    const std::vector<Case> cases = {
        {"cam-fast.mp4",
         "desk-early.flac",
         0,
         100,
         {7.5, 48007, 30},
         "out-a.mp4",
         true,
         {0, 14, 28}},
        {"cam-slow.mkv",
         "desk-late.wav",
         13,
         87,
         {10, 47952, 30},
         "out-b.mkv",
         false,
         {3.1, 15, 28}},
        {"cam-short.mp4",
         "desk-short.mp3",
         12,
         20,
         {5, 48000, 30},
         "out-c.mov",
         false,
         {7.1, 15, 24.8}},
    };
    const std::vector<float> truth = DecodedSound(clean, kRate);
    for (Case c : cases) {
        const fs::path video = CameraClip(clean, c.video, c.take, true);
        const fs::path recording =
            RecordingOf(clean, c.recording, c.recordingStart, c.recordingSeconds);
        const MediaInfo info = probed(video);
        const RecordingMeasurement measured =
            MeasureRecording(info, recording.string(), 100, EncoderPath(), {}, {}, {});
        ASSERT_EQ(measured.verdict, JobVerdict::Succeeded) << measured.failureText;
        ASSERT_TRUE(measured.alignment.found) << c.video << ": " << measured.alignment.reason;
        ASSERT_TRUE(measured.pictureSpan);
        const PictureSpan& span = *measured.pictureSpan;
        // Matroska moves the picture by the sound encoder's delay: 21 ms.
        EXPECT_NEAR(span.end - span.start, c.take.seconds, 0.001) << c.video;
        EXPECT_NEAR(span.start, 0, 0.025) << c.video;
        // The span listed while measuring is the one the list alone gives, for a given offset.
        const PictureSpanOutcome listed = MeasurePictureSpan(info, EncoderPath(), {}, {});
        ASSERT_TRUE(listed.span) << listed.failureText;
        EXPECT_EQ(listed.span->start, span.start);
        EXPECT_EQ(listed.span->end, span.end);

        const fs::path target = folder.root() / c.output;
        const SoundReplacement replacement{recording.string(), measured.alignment.offset,
                                           measured.alignment.drift * 100, c.keepCamera};
        JobResult result = RunCorrectionJob(
            PrepareSoundReplacement(replacement, info, span, *SafeOutput::Create(target.string()),
                                    EncoderPath()),
            [](const JobProgress&) {}, {});
        ASSERT_EQ(result.verdict, JobVerdict::Succeeded) << result.failureText;
        EXPECT_EQ(result.notice, "") << c.output;

        const std::vector<float> placed = DecodedSound(target, kRate);
        EXPECT_NEAR(static_cast<double>(placed.size()) / kRate, c.take.seconds, 0.025) << c.output;
        for (const double at : c.checked) {
            EXPECT_NEAR(PlacementError(placed, truth, kRate, c.take.start, c.take.speed(), at), 0,
                        0.001)
                << c.output << " at " << at << " s";
        }
        EXPECT_EQ(PicturePackets(target), PicturePackets(video)) << c.output;
        const std::string description = CommandOutput(RealFfmpeg() + " -nostdin -hide_banner -i " +
                                                      ShellQuoted(target.string()));
        // The camera's sound, when kept, is the second sound, named and not the default.
        const std::size_t second = description.find("Stream #0:2");
        ASSERT_EQ(second != std::string::npos, c.keepCamera) << description;
        if (c.keepCamera) {
            EXPECT_NE(description.find(": Camera", second), std::string::npos) << description;
            EXPECT_EQ(description.find("(default)", second), std::string::npos) << description;
        }
    }
}

// A recording at 44.1 kHz in stereo lands within a millisecond as a mono one does; one of more
// channels is fitted to a layout each container's sound encoder keeps and labels right (WMA takes
// two channels at most, Opus refuses 2.1 and 4.0, FLAC would label them as other layouts).
TEST_F(SoundReplacementJob, RecordingsOfOtherRatesAndLayoutsFitEachContainer) {
    CameraTake take{7.5, 48000, 12};
    const fs::path camera = CameraClip(clean, "cam-layouts.mp4", take, true);
    const std::vector<float> truth = DecodedSound(clean, kRate);
    const struct {
        const char* layout;
        const char* filters;
    } recordings[] = {
        {"stereo", ",aresample=44100,aformat=channel_layouts=stereo"},
        {"5.1", ",aformat=channel_layouts=5.1"},
        {"2.1", ",aformat=channel_layouts=2.1"},
        {"4.0", ",aformat=channel_layouts=4.0"},
    };
#ifndef _WIN32  // the Windows encoder has neither WMA nor Opus, nor VP8
    // WebM holds only its own pictures: its camera's is VP8.
    const fs::path vp8Camera =
        MakeClip("cam-layouts.webm", "-i " + ShellQuoted(camera.string()) +
                                         " -c:v libvpx -deadline realtime -b:v 500k -c:a libopus");
#else
    const fs::path vp8Camera = camera;
#endif
    // Placed within a millisecond are the sounds of MP4 and Matroska; WMA and Opus are not yet
    // (20 to 30 ms and 7 ms off here).
    const struct {
        const char* output;
        std::vector<std::string> layouts;  // what its encoder keeps; empty: any
        bool placedToTheMillisecond;
    } outputs[] = {
#ifndef _WIN32
        {"layouts.wmv", {"mono", "stereo"}, false},
        {"layouts.webm", {"mono", "stereo", "3.0", "quad", "5.0", "5.1", "6.1", "7.1"}, false},
#endif
        {"layouts.mkv",
         {"mono", "stereo", "3.0", "quad", "5.0", "5.0(side)", "5.1", "5.1(side)", "6.1", "7.1"},
         true},
        {"layouts.mp4", {}, true},
    };
    for (const auto& recordingRow : recordings) {
        double start = 0;
        const fs::path recording =
            RecordingOf(clean, std::string("desk-") + recordingRow.layout + ".wav", start, 40,
                        recordingRow.filters);
        for (const auto& outputRow : outputs) {
            const std::string name = std::string(recordingRow.layout) + " into " + outputRow.output;
            const fs::path target = folder.root() / outputRow.output;
            const MediaInfo info =
                probed(fs::path(outputRow.output).extension() == ".webm" ? vp8Camera : camera);
            const PictureSpanOutcome listed = MeasurePictureSpan(info, EncoderPath(), {}, {});
            ASSERT_TRUE(listed.span) << listed.failureText;
            const SoundReplacement replacement{recording.string(), take.start - start, 0, false};
            const JobResult result = RunCorrectionJob(
                PrepareSoundReplacement(replacement, info, *listed.span,
                                        *SafeOutput::Create(target.string()), EncoderPath()),
                [](const JobProgress&) {}, {});
            ASSERT_EQ(result.verdict, JobVerdict::Succeeded) << name << ": " << result.failureText;
            const std::string layout = firstSoundLayout(target);
            const std::vector<std::string>& kept = outputRow.layouts;
            EXPECT_TRUE(kept.empty() ? layout == recordingRow.layout
                                     : std::find(kept.begin(), kept.end(), layout) != kept.end())
                << name << " gave " << layout;
            if (std::string(recordingRow.layout) == "stereo" && outputRow.placedToTheMillisecond) {
                const std::vector<float> placed = DecodedSound(target, kRate);
                for (const double at : {0.5, 6.0, 11.5}) {
                    EXPECT_NEAR(PlacementError(placed, truth, kRate, take.start, take.speed(), at),
                                0, 0.001)
                        << name << " at " << at << " s";
                }
            }
        }
    }
}

TEST_F(SoundReplacementJob, CancelLeavesNothingBehind) {
    CameraTake take{5, 48000, 30};
    const fs::path video = CameraClip(clean, "cam-cancel.mp4", take, true);
    double start = 0;
    const fs::path recording = RecordingOf(clean, "desk-cancel.wav", start, 100);
    const MediaInfo info = probed(video);
    const fs::path target = folder.root() / "cancelled.mp4";
    bool cancel = false;
    const JobResult result = RunCorrectionJob(
        PrepareSoundReplacement({recording.string(), 5, 0, true}, info, {0, 30},
                                *SafeOutput::Create(target.string()), EncoderPath()),
        [&](const JobProgress&) { cancel = true; }, [&] { return cancel; });
    EXPECT_EQ(result.verdict, JobVerdict::Cancelled);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

TEST(PictureSpan, ReadsTheEarliestTimeAndTheLatestEnd) {
    struct Case {
        std::string list;
        std::optional<PictureSpan> span;
    };
    const std::string header = "#software: Lavf59.27.100\n#tb 0: 1/12800\n#media_type 0: video\n";
    const Case cases[] = {
        // B-frames: decoding times before zero, presentation out of order.
        {header + "0,      -1024,          0,      512,     2496, 0x36887e18\n"
                  "0,       -512,       1536,      512,      201, 0xe61d5a89, F=0x0\n"
                  "0,          0,        512,      512,      137, 0x9d103fe6, F=0x0\n",
         PictureSpan{0, 2048 / 12800.0}},
        // A picture that starts late.
        {"#tb 0: 1/25\n0, 3, 3, 1, 100, 0x1\n0, 4, 4, 1, 100, 0x2\n", PictureSpan{0.12, 0.2}},
        {header, std::nullopt},                                 // no packet
        {"0, 3, 3, 1, 100, 0x1\n", std::nullopt},               // no time base
        {"#tb 0: 1/25\n0, x, y, z, 100, 0x1\n", std::nullopt},  // no numbers
    };
    for (const Case& c : cases) {
        const std::optional<PictureSpan> span = ReadPictureSpan(c.list);
        ASSERT_EQ(span.has_value(), c.span.has_value()) << c.list;
        if (span) {
            EXPECT_DOUBLE_EQ(span->start, c.span->start) << c.list;
            EXPECT_DOUBLE_EQ(span->end, c.span->end) << c.list;
        }
    }
}

// Whole rates alone are off by up to 10 ppm, 36 ms an hour; the corpus's camera clocks, made of
// two, stay within 0.01 ppm.
// Where a recording placed at an offset lies on the picture's 60 s: wholly inside it, leaving
// silence before or after it, or outside it, which is refused.
TEST(RecordingCover, SaysWhereTheRecordingLeavesSilenceAndRefusesNone) {
    const PictureSpan span{0, 60};
    const struct {
        double offset;
        double drift;
        double length;
        const char* coverage;  // nullptr: refused
    } rows[] = {
        {7.5, 0, 120, ""},  // it starts before the picture and ends after it
        {0.05, 0, 60, ""},  // 50 ms short at the end: not heard as silence
        {-12, 0, 120,
         "The recording covers the picture from 12.0 s to 60.0 s (48.0 of 60.0 s); the sound is "
         "silent before 12.0 s."},
        {10, 0, 35,
         "The recording covers the picture from 0.0 s to 25.0 s (25.0 of 60.0 s); the sound is "
         "silent after 25.0 s."},
        {-5, 0, 30,
         "The recording covers the picture from 5.0 s to 35.0 s (30.0 of 60.0 s); the sound is "
         "silent before 5.0 s and after 35.0 s."},
        {0, 100, 60,  // twice as fast: its minute plays in the picture's first half minute
         "The recording covers the picture from 0.0 s to 30.0 s (30.0 of 60.0 s); the sound is "
         "silent after 30.0 s."},
        {0, 0, 0, ""},  // a recording of unknown length is taken to run to the end
        {99999, 0, 120, nullptr},
        {-60, 0, 120, nullptr},
        {1e308, 0, 120, nullptr},
        {1e20, 0, 0, nullptr},
        {-1e308, 0, 0, nullptr},
        {std::nan(""), 0, 120, nullptr},
    };
    for (const auto& row : rows) {
        const SoundReplacement replacement{"desk.wav", row.offset, row.drift, false, row.length};
        const std::optional<RecordingCover> cover = CoveredSpan(replacement, span);
        const std::string problem = OffsetProblemText(replacement, span);
        if (!row.coverage) {
            EXPECT_FALSE(cover) << row.offset;
            EXPECT_NE(problem.find("lies wholly outside the picture (0.0 s to 60.0 s)"),
                      std::string::npos)
                << row.offset << problem;
            continue;
        }
        ASSERT_TRUE(cover) << row.offset;
        EXPECT_EQ(problem, "") << row.offset;
        EXPECT_EQ(CoverageText(*cover, span), row.coverage) << row.offset;
    }
}

TEST(ClockRatePair, MakesUpEveryDriftToAHundredthOfAPartPerMillion) {
    for (const double speed :
         {1.000145, 1 - 0.000145, 1.00005, 1.001, 0.999, 1.0000003, 25 / (24000 / 1001.0)}) {
        const auto [first, second] = ClockRatePair(speed);
        const double made = static_cast<double>(first) * second / (48000.0 * 48000.0);
        EXPECT_NEAR(made / speed, 1, 1e-8) << speed;
        EXPECT_NEAR(first, 48000 * std::sqrt(speed), 1000) << speed;
    }
}

TEST(AlignmentWords, SayWhereTheRecordingStartsAndHowItsClockRuns) {
    const auto found = [](double offset, double drift, double confidence, int agreeing,
                          int measured) {
        SoundAlignment alignment;
        alignment.found = true;
        alignment.offset = offset;
        alignment.drift = drift;
        alignment.confidence = confidence;
        alignment.windowsAgreeing = agreeing;
        alignment.windowsMeasured = measured;
        return alignment;
    };
    SoundAlignment refused;
    refused.reason = kRecordingLacksSoundText;
    const std::pair<SoundAlignment, std::string> cases[] = {
        {found(12.345, 0.000145, 0.97, 17, 18),
         "The recording starts 12.345 s before the video and runs 0.0145 % fast; confidence "
         "high, 17 of 18 windows agree."},
        {found(-3.0004, -0.001, 0.6, 9, 12),
         "The recording starts 3.000 s after the video and runs 0.1000 % slow; confidence "
         "medium, 9 of 12 windows agree."},
        {found(0.0002, 0.0000001, 0.3, 3, 5),
         "The recording starts with the video and runs at its speed; confidence low, 3 of 5 "
         "windows agree."},
        {refused, "The recording does not contain this video's sound."},
    };
    for (const auto& [alignment, words] : cases) {
        EXPECT_EQ(AlignmentWords(alignment), words);
    }
}

}  // namespace
}  // namespace orvanta
