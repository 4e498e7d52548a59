// The main window as built for Windows, without the player, under wine with the Windows ffmpeg.exe
// as its encoder (scripts/test-windows names it in ORVANTA_TEST_FFMPEG).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <clocale>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/main_window_controls.h"
#include "support/sync_marks.h"
#include "support/window_seams.h"
#include "ui/main_window.h"

namespace orvanta {
namespace {

using namespace testing;

// Without the player in the build, Play stays in its place, disabled also with a video loaded,
// and its tooltip says why; Suggest works as elsewhere.
TEST(WindowsMainWindow, PlayIsDisabledAndSaysThePlayerIsAbsent) {
    EncoderFolder folder;
    folder.useRealEncoder();
    WindowSeams seams;
    MainWindow window;
    window.show();
    const MainWindowControls controls(window);
    EXPECT_FALSE(PlayerInThisBuild());
    EXPECT_EQ(controls.playButton->text(), "Play");
    EXPECT_EQ(controls.playButton->geometry(), QRect(249, 300, 100, 26));
    EXPECT_EQ(controls.playButton->toolTip(), "The player is not part of this build.");
    EXPECT_FALSE(controls.playButton->isEnabled());

    window.loadVideoFile(
        QString::fromStdString(MakeClip("loaded.mp4", MarkedClipArguments(4, {1}, {1})).string()));
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
    EXPECT_TRUE(controls.suggestButton->isEnabled());
    EXPECT_TRUE(controls.playButton->isVisible());
    EXPECT_FALSE(controls.playButton->isEnabled());
}

}  // namespace
}  // namespace orvanta

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // as in the program
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
