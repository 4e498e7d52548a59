/*
 * Checks the size and the command lines used to grab a preview still, and the file filter for
 * opening videos. PreviewHeight scales the frame, corrected by any display aspect, to a preview
 * width of 429 unless another is given. It rounds half to even and caps the result at 16384.
 * BuildPreviewCommandLine and BuildLastFrameCommandLine then put that size into an ffmpeg call.
 */
#include "media/preview_frame.h"

#include <gtest/gtest.h>

#include "media/video_extensions.h"
#include "text/letter_case.h"
#include "text/number_text.h"

namespace orvanta {
namespace {

// Worked: 429 × 1080 / 1920 = 241.3125, giving 241. With 16:9 the height is 429 × 9 / 16 whatever
// the stored 720x576, and 1200x1200 gives 429 because the width is 429.
TEST(PreviewHeight, KeepsTheProportionsRoundingHalfToEven) {
    const struct {
        const char* width;
        const char* height;
        const char* aspect;
        int expected;
    } rows[] = {
        {"1920", "1080", "", 241},  // 241.3125
        {"640", "480", "", 322},    // 321.75
        {"858", "481", "", 240},    // 240.5 goes to the even neighbour
        {"1200", "1200", "", 429},
        {"720", "576", "16:9", 241},  // an anamorphic DVD frame, shown as meant
        {"720", "576", "4:3", 322},
        {"720", "576", "0:1", 343},  // no usable aspect: the stored frame's 429 x 343.2
        {"1", "40000", "", 16384},   // held to what the encoder is sensibly asked for
        {"1e300", "1e300", "1e-300:1e300", 16384},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PreviewHeight(row.width, row.height, row.aspect), row.expected)
            << row.width << "x" << row.height << " " << row.aspect;
    }
}

TEST(PreviewHeight, FollowsTheWidthAskedFor) {
    EXPECT_EQ(PreviewHeight("640", "480", "", 858), 644);      // 643.5 to the even neighbour
    EXPECT_EQ(PreviewHeight("720", "576", "16:9", 858), 483);  // 482.625
}

// An empty or zero dimension gives no scale, so the call throws rather than returning a height.
TEST(PreviewHeight, UnusableFrameSizeRaisesAConversionError) {
    EXPECT_THROW(PreviewHeight("", ""), ConversionError);
    EXPECT_THROW(PreviewHeight("640", ""), ConversionError);
    EXPECT_THROW(PreviewHeight("0", "480"), ConversionError);
}

// -ss before -i seeks in the input, and -vframes 1 writes a single frame; only the two file paths
// are quoted.
TEST(PreviewCommandLine, SeeksThenWritesOneFrameAtThePreviewSize) {
    EXPECT_EQ(
        BuildPreviewCommandLine("C:\\WINDOWS\\serviceqmpx493\\client.exe", "D:\\clips\\holiday.avi",
                                "00:00:41.72", 429, 322, "C:\\Apps\\preview.bmp")
            .text(),
        "C:\\WINDOWS\\serviceqmpx493\\client.exe -ss 00:00:41.72 -i \"D:\\clips\\holiday.avi\" "
        "-y -vframes 1 -s 429x322 \"C:\\Apps\\preview.bmp\"");
}

// -sseof -1 starts one second before the end, and -update 1 keeps overwriting the one image, so
// the last decoded frame is what remains.
TEST(PreviewCommandLine, LastFrameTakesEveryFrameOfTheLastSecond) {
    EXPECT_EQ(BuildLastFrameCommandLine("C:\\WINDOWS\\serviceqmpx493\\client.exe",
                                        "D:\\clips\\holiday.avi", 429, 322, "C:\\Apps\\preview.bmp")
                  .text(),
              "C:\\WINDOWS\\serviceqmpx493\\client.exe -sseof -1 -i \"D:\\clips\\holiday.avi\" -y "
              "-update 1 -s 429x322 \"C:\\Apps\\preview.bmp\"");
}

TEST(OpenDialogFilter, OffersEveryVideoExtensionUnderOneName) {
    EXPECT_EQ(OpenDialogFilter(),
              "Video Files|*.AVI;*.MPG;*.MPEG;*.WMV;*.MP4;*.M4V;*.FLV;*.MKV;*.WEBM;*.MOV;*.VOB;"
              "*.ASF;*.TS;*.MTS;|");
}

// The upper-cased extension passes when it occurs anywhere in the extension list, so partial ones
// like M, MP and WEB pass while MP3 and MPEG4 do not. A dot in a folder name supplies no
// extension.
TEST(ExtensionTest, IsASubstringSearchOfTheUpperCasedExtension) {
    const std::pair<const char*, bool> rows[] = {
        {"clip.avi", true},
        {"clip.Mp4", true},
        {"notes.m", true},
        {"a.MP", true},
        {"a.WEB", true},
        {"song.mp3", false},
        {"a.wav", false},
        {"a.MPEG4", false},
        {"noextension", false},
        {"dir.mp4/file", false},
        {"/videos/Videos.MP4", true},
    };
    for (const auto& [path, passes] : rows) {
        EXPECT_EQ(PassesExtensionTest(path), passes) << path;
    }
}

}  // namespace
}  // namespace orvanta
