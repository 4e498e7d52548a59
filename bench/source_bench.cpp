// The probe and the preview through Orvanta against bare ffmpeg doing the same, on a 1080p H.264
// clip of three minutes: the probe over `ffmpeg -i` alone, and a slider release until the frame
// is on screen over the bare extraction of that frame. Target for both: at most 1.10.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "encoder/encoder_path.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "support/bench_support.h"
#include "ui/p_main.h"
#include "ui/position_slider.h"

int main(int argc, char** argv) {
    using namespace orvanta;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (!bench::EncoderFolderIsSet()) {
        return 2;
    }
    const std::string clip = bench::MakeBenchClip(
        "/tmp/orvanta-bench-1080p.mp4",
        "-f lavfi -i testsrc2=size=1920x1080:rate=25:duration=180 -f lavfi -i sine=duration=180 "
        "-c:v libx264 -preset ultrafast -g 250 -c:a aac");
    constexpr int kRepeats = 7;

    Tffinfo info;
    const double ours = bench::MedianSeconds(kRepeats, [&] { ProbeMediaInfo(clip, info); });
    const double bare = bench::MedianSeconds(kRepeats, [&] {
        bench::RunBare({EncoderPath(), "-i", clip});
    });
    std::printf("probe: orvanta %.4f s, ffmpeg -i %.4f s, ratio %.3f (target: at most 1.10)\n",
                ours, bare, ours / bare);

    Tmain window;
    window.loadvideofile(QString::fromStdString(clip));
    window.slider->setPosition(9050);
    const double release = bench::MedianSeconds(kRepeats, [&] { emit window.slider->changed(); });
    const std::string bitmap = Tmain::PreviewBitmapPath().toStdString();
    const double extraction = bench::MedianSeconds(kRepeats, [&] {
        bench::RunBare({EncoderPath(), "-ss", SecondsToTimeCode(90.5), "-i", clip, "-y", "-vframes",
                        "1", "-s", "429x241", bitmap});
    });
    std::printf(
        "preview: slider release to frame %.4f s, bare extraction %.4f s, ratio %.3f "
        "(target: at most 1.10)\n",
        release, extraction, release / extraction);
    return 0;
}
