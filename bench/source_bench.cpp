// The probe and the preview through Orvanta against bare ffmpeg doing the same, alternating, on a
// 1080p H.264 clip of three minutes: the probe over `ffmpeg -i` alone, and a slider release until
// the frame is in the picture over the bare extraction of that frame.
#include <QApplication>
#include <cstdlib>

#include "encoder/encoder_path.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "support/bench_support.h"
#include "ui/core_crossing.h"
#include "ui/main_window.h"
#include "ui/position_slider.h"
#include "ui/preview_view.h"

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

    const bench::Comparison probe = bench::CompareAlternating(
        kRepeats,
        [&] {
            MediaInfo info;
            return ProbeMediaInfo(clip, info).ok;
        },
        // Bare ffmpeg ends with status 1: it was given no output.
        [&] {
            return bench::RunBare({EncoderPath(), "-i", clip}) == 1;
        });
    bench::PrintRow(
        "Probe against `ffmpeg -i`",
        bench::Format("%.3f s against %.3f s: %.3f", probe.ours, probe.baseline, probe.ratio()),
        "at most 1.10", probe.ratio() <= 1.10);

    MainWindow window;
    auto* slider = window.findChild<PositionSlider*>(QStringLiteral("slider"));
    auto* previewView = window.findChild<PreviewView*>(QStringLiteral("previewView"));
    window.loadVideoFile(FromPathBytes(clip));
    slider->setPosition(9050);
    const std::string bitmap = ToPathBytes(MainWindow::PreviewBitmapPath());
    const bench::Comparison preview = bench::CompareAlternating(
        kRepeats,
        [&] {
            previewView->loadFromFile(QStringLiteral("/nonexistent.bmp"));  // cleared
            emit slider->changed();
            return !previewView->picture().isNull();
        },
        [&] {
            return bench::RunBare({EncoderPath(), "-ss", SecondsToTimeCode(90.5), "-i", clip, "-y",
                                   "-vframes", "1", "-s", "429x241", bitmap}) == 0;
        });
    bench::PrintRow("Slider release to frame, against the bare extraction",
                    bench::Format("%.3f s against %.3f s: %.3f", preview.ours, preview.baseline,
                                  preview.ratio()),
                    "at most 1.10", preview.ratio() <= 1.10);
    return 0;
}
