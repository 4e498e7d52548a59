// The preview on a screen with two device pixels to a pixel: a test program of its own, since the
// scale is fixed when the application starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/main_window_controls.h"
#include "support/window_seams.h"
#include "ui/main_window.h"
#include "ui/position_slider.h"
#include "ui/preview_view.h"

namespace orvanta {
namespace {

TEST(HighDensityPreview, IsExtractedAtTheScreensPixelsAndShownInTheSameArea) {
    testing::EncoderFolder folder;
    folder.useRealEncoder();
    testing::WindowSeams seams;
    MainWindow window;
    testing::MainWindowControls ui{window};
    const std::string clip =
        testing::MakeClip("hidpi.mp4",
                          "-f lavfi -i testsrc=size=640x480:rate=25:duration=2 "
                          "-c:v libx264 -pix_fmt yuv420p")
            .string();
    window.loadVideoFile(QString::fromStdString(clip));
    ASSERT_TRUE(window.sourceInfo().isLoaded()) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(ui.previewView->devicePixelRatioF(), 2.0);
    EXPECT_EQ(ui.previewView->picture().size(), QSize(858, 644));
    EXPECT_EQ(ui.previewView->size(), QSize(429, 143));

    // The last frame, taken another way, comes at the same density.
    ui.slider->setPosition(ui.slider->maximum());
    emit ui.slider->changed();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(ui.previewView->picture().size(), QSize(858, 644));
}

}  // namespace
}  // namespace orvanta

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
