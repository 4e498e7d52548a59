// The probe against the real ffmpeg on clips made here, and against the fake encoder for read
// boundaries the real one cannot be made to produce.
#include "media/probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "media/time_code.h"
#include "support/clips.h"
#include "support/encoder_folder.h"

namespace orvanta {
namespace {

using testing::EncoderFolder;
using testing::MakeClip;

// ffmpeg's lavfi input generates a one-second 320x240 test picture and a one-second sine tone, so
// every clip is made here without media files.
const std::string kVideo = "-f lavfi -i testsrc=size=320x240:rate=25:duration=1";
const std::string kAudio = "-f lavfi -i sine=frequency=1000:duration=1";

// One container: how MakeClip encodes it and what the probe should find in it.
struct ClipRow {
    const char* name;
    const char* file;
    std::string arguments;
    bool videoBitrate;  // whether ffmpeg prints one for this container
    bool audioBitrate;
    const char* width;
    const char* height;
};

void PrintTo(const ClipRow& row, std::ostream* out) {
    *out << row.name;
}

// An empty string is not digits, so a bitrate the probe left unset fails this check.
bool isDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), ::isdigit);
}

class ProbeRealClips : public ::testing::TestWithParam<ClipRow> {};

TEST_P(ProbeRealClips, FillsTheFieldsThatTheContainerShows) {
    const ClipRow& row = GetParam();
    // Skips without a real ffmpeg. Otherwise the duration must be within a tenth of a second of
    // one, each per-stream bitrate must be digits exactly where the container prints one and empty
    // elsewhere, and fileName must still be "".
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    const std::string clip = MakeClip(row.file, row.arguments).string();
    EncoderFolder folder;
    folder.useRealEncoder();
    MediaInfo info;
    const ProbeResult probe = ProbeMediaInfo(clip, info);
    ASSERT_TRUE(probe.ok) << probe.code << "\n" << probe.transcript;
    EXPECT_NEAR(TimeCodeToSeconds(info.duration), 1.0, 0.1);
    EXPECT_TRUE(isDigits(info.bitrate)) << info.bitrate;
    EXPECT_EQ(isDigits(info.videoBitrate), row.videoBitrate) << info.videoBitrate;
    EXPECT_EQ(info.videoBitrate.empty(), !row.videoBitrate);
    EXPECT_EQ(isDigits(info.audioBitrate), row.audioBitrate) << info.audioBitrate;
    EXPECT_EQ(info.audioBitrate.empty(), !row.audioBitrate);
    EXPECT_EQ(info.width, row.width);
    EXPECT_EQ(info.height, row.height);
    EXPECT_EQ(info.fileName, "");
}

// MKV and WebM print no per-stream bitrates, and the mp3's frame size is its 1200x1200 cover. For
// SizeInName the probe reports the stream's 640x360, although ParseProbeTranscript alone takes
// 1280x720 from the same name in the parser tests.
INSTANTIATE_TEST_SUITE_P(
    Containers, ProbeRealClips,
    ::testing::Values(
        ClipRow{"Mp4", "h264-aac.mp4", kVideo + " " + kAudio + " -c:v libx264 -c:a aac", true, true,
                "320", "240"},
        ClipRow{"MkvTwoAudio", "two-audio.mkv",
                kVideo + " " + kAudio + " " + kAudio +
                    " -map 0 -map 1 -map 2 -c:v libx264 -c:a libvorbis",
                false, false, "320", "240"},
        ClipRow{"WebM", "vp8.webm", kVideo + " " + kAudio + " -c:v libvpx -c:a libvorbis", false,
                false, "320", "240"},
        ClipRow{"Avi", "mpeg4-mp3.avi", kVideo + " " + kAudio + " -c:v mpeg4 -c:a libmp3lame",
                false, true, "320", "240"},
        ClipRow{"Mov", "h264.mov", kVideo + " " + kAudio + " -c:v libx264 -c:a aac", true, true,
                "320", "240"},
        ClipRow{"MpegTs", "h264-mp2.ts", kVideo + " " + kAudio + " -c:v libx264 -c:a mp2", false,
                true, "320", "240"},
        ClipRow{"AudioOnly", "audio-only.m4a", kAudio + " -c:a aac", false, true, "", ""},
        ClipRow{"VideoOnly", "video-only.mp4", kVideo + " -c:v libx264", true, false, "320", "240"},
        ClipRow{"Mp3WithCover", "with-cover.mp3",
                kAudio + " -f lavfi -i color=c=red:size=1200x1200:duration=1 -map 0 -map 1 "
                         "-frames:v 1 -c:a libmp3lame -c:v mjpeg -disposition:v attached_pic",
                false, true, "1200", "1200"},
        ClipRow{"SizeInName", "trip 1280x720 final.mp4",
                "-f lavfi -i testsrc=size=640x360:rate=25:duration=1 -c:v libx264", true, false,
                "640", "360"}),  // the name is the file's word, not the encoder's
    [](const auto& info) { return std::string(info.param.name); });

// The file's name and tags are echoed in the encoder's output; they must not count as its words.
TEST(Probe, NamesAndTagsThatLookLikeFieldsAreNotRead) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    // The clip's name contains "/", so its first part, "bitrate: 1 kb", is a folder that has to
    // exist before MakeClip can write there.
    std::filesystem::create_directories(testing::ClipFolder() / "bitrate: 1 kb");
    // The title fakes a Duration and a bitrate. The comment's printf puts real line breaks around
    // a fake Duration line and a frame-size pair.
    const std::string tags =
        "-metadata title='Duration: 99:00:00.00, bitrate: 2 kb/s' "
        "-metadata comment=\"$(printf 'a\\n  Duration: 98:00:00.00, x 1x40000,\\nStream')\"";
    const std::string clip =
        MakeClip("bitrate: 1 kb/s Duration: 10:00:00.00, ,1x40000, \x01holiday.mp4",
                 kVideo + " " + kAudio + " -c:v libx264 -c:a aac " + tags)
            .string();
    EncoderFolder folder;
    folder.useRealEncoder();
    MediaInfo info;
    const ProbeResult probe = ProbeMediaInfo(clip, info);
    ASSERT_TRUE(probe.ok) << probe.code;
    // Shows the fake Duration really reached the transcript, so the checks below test something.
    ASSERT_NE(probe.transcript.find("98:00:00.00"), std::string::npos) << probe.transcript;
    EXPECT_NEAR(TimeCodeToSeconds(info.duration), 1.0, 0.1);
    // More than 2 rules out both the name's 1 kb/s and the title's 2 kb/s.
    EXPECT_GT(std::stoi(info.bitrate), 2);
    EXPECT_EQ(info.width, "320");
    EXPECT_EQ(info.height, "240");
}

TEST(Probe, DurationSplitAcrossReadsStillLoads) {
    EncoderFolder folder;
    // The fake encoder pauses between "Duration:" and its value, so the two arrive in separate
    // reads. It exits 1, yet the probe succeeds, because its verdict follows the duration found,
    // not the exit status.
    folder.useFakeEncoder(
        "err Input #0, avi, from 'x.avi':\\n  Duration:\npause 150\n"
        "err  00:00:05.00, start: 0.000000, bitrate: 99 kb/s\\n\nexit 1\n");
    MediaInfo info;
    const ProbeResult probe = ProbeMediaInfo("x.avi", info);
    EXPECT_TRUE(probe.ok) << probe.code;
    EXPECT_EQ(info.duration, "00:00:05.00");
    EXPECT_EQ(info.bitrate, "99");
}

TEST(Probe, RepeatedOutputIsKeptVerbatim) {
    EncoderFolder folder;
    // Each out line writes its text with no newline added, and \\n in the script becomes a
    // newline; the identical chunks must all be kept.
    folder.useFakeEncoder("out abc\npause 100\nout abc\npause 100\nout  \\n\n");
    MediaInfo info;
    const ProbeResult probe = ProbeMediaInfo("x.avi", info);
    EXPECT_EQ(probe.transcript, "abcabc \n");
    EXPECT_FALSE(probe.ok);
    EXPECT_EQ(probe.code, "No duration!");
}

TEST(Probe, KeepsAtMostAMegabyteOfAFloodingEncoder) {
    EncoderFolder folder;
    // pattern writes about three million bytes after a valid header. The transcript keeps exactly
    // 1 << 20 bytes, so the duration near its start is still read.
    folder.useFakeEncoder(
        "err Input #0, avi, from 'x.avi':\\n  Duration: 00:00:05.00, start: 0.000000, bitrate: "
        "99 kb/s\\n\npattern 3000000\n");
    MediaInfo info;
    const ProbeResult probe = ProbeMediaInfo("x.avi", info);
    EXPECT_TRUE(probe.ok) << probe.code;
    EXPECT_EQ(probe.transcript.size(), std::size_t{1} << 20);
    EXPECT_EQ(info.duration, "00:00:05.00");
}

TEST(Probe, UnreadableFileHasNoDuration) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    EncoderFolder folder;
    folder.useRealEncoder();
    MediaInfo info;
    // A missing file gives the same code as a transcript without a duration.
    const ProbeResult probe = ProbeMediaInfo("/nonexistent/clip.mp4", info);
    EXPECT_FALSE(probe.ok);
    EXPECT_EQ(probe.code, "No duration!");
}

TEST(Probe, MissingEncoderGivesItsCodeAndParsesNothing) {
    // The folder gets neither encoder, so the probe fails with code "012" and leaves the preset
    // duration untouched.
    EncoderFolder folder;
    MediaInfo info;
    info.duration = "00:00:01.00";
    const ProbeResult probe = ProbeMediaInfo("clip.mp4", info);
    EXPECT_FALSE(probe.ok);
    EXPECT_EQ(probe.code, "012");
    EXPECT_EQ(info.duration, "00:00:01.00");
}

}  // namespace
}  // namespace orvanta
