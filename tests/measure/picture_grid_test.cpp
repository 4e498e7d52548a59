// The picture the measuring reads, frame by frame on its grid of 100 slots a second, is the one
// the encoder's own frame rate filter gives: at any frame rate, with a start after 0, with
// irregular frame times, and from a span that starts later.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/encoder_path.h"
#include "measure/measure_tracks.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr std::size_t kFrameBytes = 32 * 18;

// Every slot's frame, as the grid shows it.
std::vector<std::uint8_t> slotBySlot(const DecodedTracks& decoded) {
    std::vector<std::uint8_t> grid;
    for (std::size_t n = 0; n < decoded.firstSlots.size(); ++n) {
        const std::int64_t to =
            n + 1 < decoded.firstSlots.size() ? decoded.firstSlots[n + 1] : decoded.gridEnd;
        for (std::int64_t slot = decoded.firstSlots[n]; slot < to; ++slot) {
            grid.insert(grid.end(), decoded.frames.begin() + n * kFrameBytes,
                        decoded.frames.begin() + (n + 1) * kFrameBytes);
        }
    }
    return grid;
}

TEST(PictureGrid, IsTheEncodersOwnFrameRateFilters) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    EncoderFolder folder;
    folder.useRealEncoder();
    const std::string sound = " -f lavfi -i sine=f=440:d=6 -shortest -c:a aac ";
    struct Case {
        std::string name;
        std::string clip;
        MeasuringSpan span;
        bool slowerThanTheGrid = true;
    };
    const Case cases[] = {
        {"grid-25.mp4", "-f lavfi -i testsrc2=s=160x90:r=25:d=6" + sound, {0, 600}},
        {"grid-25.mp4", "", {2.3, 5.1}},
        // Matroska starts the picture after the sound's priming.
        {"grid-23.976.mkv", "-f lavfi -i testsrc2=s=160x90:r=24000/1001:d=6" + sound, {0, 600}},
        {"grid-irregular.mkv",
         "-f lavfi -i testsrc2=s=160x90:r=24:d=6" + sound +
             "-vf \"setpts=(N/24+0.013*mod(N\\,3))/TB\" -fps_mode passthrough",
         {0, 600}},
        // Faster than the grid: a frame replaced within its slot never shows.
        {"grid-120.mp4", "-f lavfi -i testsrc2=s=160x90:r=120:d=3" + sound, {0, 600}, false},
    };
    for (const Case& c : cases) {
        const fs::path clip = MakeClip(c.name, c.clip + " " + PictureCodecArguments());
        const std::string from =
            c.span.start > 0 ? " -ss " + std::to_string(c.span.start) : std::string();
        const fs::path filtered = MakeClip(
            c.name + from + ".grey",
            "-skip_loop_filter all -flags2 +fast" + from + " -t " +
                std::to_string(c.span.end - c.span.start) + " -i " + ShellQuoted(clip.string()) +
                " -map 0:v:0 -vf scale=32:18:flags=area,format=gray,fps=100:start_time=0 "
                "-f rawvideo");
        MeasureOutcome measured =
            DecodeForMeasuring(ProbedFile(clip), c.span, EncoderPath(), {}, {}, {});
        ASSERT_EQ(measured.verdict, JobVerdict::Succeeded) << c.name << measured.failureText;
        const std::string expected = FileContents(filtered);
        const std::vector<std::uint8_t> grid = slotBySlot(measured.decoded);
        ASSERT_EQ(grid.size(), expected.size()) << c.name << from;
        EXPECT_TRUE(
            std::equal(grid.begin(), grid.end(), expected.begin(),
                       [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
            << c.name << from;
        if (c.slowerThanTheGrid) {
            // Written once each, not a few times over.
            EXPECT_LT(measured.decoded.frames.size() * 2, grid.size()) << c.name << from;
        }
    }
}

}  // namespace
}  // namespace orvanta
