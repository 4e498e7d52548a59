// " Sound " > "Replace the Sound from a Recording..." in the main window, with the real ffmpeg on
// a camera clip and a recording made here; the boxes and the file dialogs are answered by the
// test.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/main_window_controls.h"
#include "support/recording_corpus.h"
#include "support/window_seams.h"
#include "ui/main_window.h"
#include "ui/player_picture.h"
#include "ui/player_window.h"
#include "ui/progress_dialog.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

QStringList files(const fs::path& path) {
    return {QString::fromStdString(path.string())};
}

class ReplaceSound : public ::testing::Test {
protected:
    ReplaceSound() : progress(&window) {
        folder.useRealEncoder();
        window.setProgressDialog(&progress);
        window.setPlayerOutputs({{"ao", "null"}});
    }

    void load(const fs::path& video) {
        window.loadVideoFile(QString::fromStdString(video.string()));
        ASSERT_TRUE(window.sourceInfo().isLoaded()) << seams.boxTexts().join("\n").toStdString();
    }

    // Chooses the menu item; returns once any success message has come.
    void replace() {
        ui.replaceSoundAction->trigger();
        QTest::qWait(20);  // the success message comes just after the dialog has closed
    }

    EncoderFolder folder;
    WindowSeams seams;
    MainWindow window;
    testing::MainWindowControls ui{window};
    ProgressDialog progress;
    const fs::path clean = CleanSound("window-clean.wav", 21, 70);
    CameraTake take{7.5, 47995, 30};  // the camera's clock about 104 ppm slow
    const fs::path video = CameraClip(clean, "window-camera.mp4", take, true);
    double recordingStart = 0;
    const fs::path recording = RecordingOf(clean, "window-desk.flac", recordingStart, 70);
    const fs::path output = folder.root() / "with-desk.mp4";
};

TEST_F(ReplaceSound, IsAMenuOfItsOwnAfterHelp) {
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[2]->text(), " Sound ");
    EXPECT_EQ(menus[2]->menu()->actions(),
              QList<QAction*>({ui.replaceSoundAction, ui.addSoundAction}));
    EXPECT_EQ(ui.replaceSoundAction->text(), "Replace the Sound from a Recording...");
    // Without a video there is no sound to replace: the item waits for one, and a load that
    // fails leaves it waiting.
    EXPECT_FALSE(ui.replaceSoundAction->isEnabled());
    replace();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.dialogs.empty());
    window.loadVideoFile(QString::fromStdString((folder.root() / "missing.mp4").string()));
    EXPECT_FALSE(ui.replaceSoundAction->isEnabled());
    load(video);
    EXPECT_TRUE(ui.replaceSoundAction->isEnabled());
}

TEST_F(ReplaceSound, SaysHowTheRecordingLinesUpAndSavesTheVideoWithIt) {
    load(video);
    seams.answerDialog(files(recording));
    seams.answerBox(BoxAnswer::No);  // save, keeping the camera's sound
    seams.answerDialog(files(output));
    replace();
    ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
    const QString said = seams.boxes[0].text;
    EXPECT_TRUE(said.startsWith("The recording starts 7.50")) << said.toStdString();
    EXPECT_NE(said.indexOf(" s before the video and runs 0.010"), -1) << said.toStdString();
    EXPECT_NE(said.indexOf(" % slow; confidence high, "), -1) << said.toStdString();
    EXPECT_TRUE(said.endsWith(" windows agree.\n\nSave the video with this sound?"))
        << said.toStdString();
    EXPECT_EQ(seams.boxes[0].yesText, "Save...");
    EXPECT_EQ(seams.boxes[0].noText, "Save, Keeping the Camera's Sound...");
    EXPECT_EQ(seams.boxes[1].text, "The process completed successfully!");
    // The recording is asked for among sound files, the output as for Fix.
    ASSERT_EQ(seams.dialogs.size(), 2u);
    EXPECT_NE(seams.dialogs[0].filter.indexOf("*.WAV;*.FLAC;*.MP3;*.M4A;"), -1);
    EXPECT_EQ(seams.dialogs[1].kind, FileDialogRequest::Kind::Save);
    const std::string description =
        CommandOutput(RealFfmpeg() + " -nostdin -hide_banner -i " + ShellQuoted(output.string()));
    EXPECT_NE(description.find("Stream #0:2"), std::string::npos) << description;
    EXPECT_NE(description.find(": Camera"), std::string::npos) << description;
    // The picture's 30 s, and at most the rest of the sound encoder's last frame of 21 ms.
    EXPECT_NEAR(DecodedSound(output, 8000).size() / 8000.0, 30, 0.022);
}

// "Play..." beside the save buttons: the video plays with the recording as its sound, A/B
// switches to its own, and the question comes back when the player closes.
TEST_F(ReplaceSound, PlayLetsTheUserHearTheRecordingFirst) {
    load(video);
    seams.answerDialog(files(recording));
    seams.answerBox(BoxAnswer::Other);
    seams.answerBox(BoxAnswer::Cancel);
    QStringList heard;
    bool playerShown = false;
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&] {
        auto* player = window.findChild<PlayerWindow*>();
        if (player == nullptr || !player->isVisible() || !player->picture->hasPicture()) {
            return;
        }
        poll->stop();
        playerShown = true;
        heard << player->versionLabel->text();
        player->compareButton->click();
        heard << player->versionLabel->text();
        EXPECT_FALSE(player->useButton->isVisible());
        EXPECT_FALSE(player->laterTenthButton->isVisible());
        player->closeButton->click();
    });
    poll->start(10);
    replace();
    EXPECT_TRUE(playerShown);
    EXPECT_EQ(heard, QStringList({"Playing the video with the recording's sound",
                                  "Playing the file as it is"}));
    ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(seams.boxes[0].otherText, "Play...");
    EXPECT_EQ(seams.boxes[1].text, seams.boxes[0].text);
    EXPECT_EQ(seams.dialogs.size(), 1u);  // cancelled: no save dialog
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(ReplaceSound, ARecordingOfOtherSoundsIsRefusedAndNothingIsAsked) {
    load(video);
    double start = 0;
    const fs::path other =
        RecordingOf(CleanSound("window-other.wav", 22, 50), "window-other.wav", start, 50);
    seams.answerDialog(files(other));
    replace();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "The recording does not contain this video's sound.");
    EXPECT_EQ(seams.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(seams.dialogs.size(), 1u);  // no save dialog
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(ReplaceSound, CancelInTheProgressDialogLeavesNothingBehind) {
    load(video);
    auto* poll = new QTimer(&progress);
    QObject::connect(poll, &QTimer::timeout, &progress, [this, poll] {
        if (progress.jobRunning() && !progress.statusLabel->text().isEmpty()) {
            poll->stop();
            progress.cancelButton->click();
        }
    });
    poll->start(1);
    seams.answerDialog(files(recording));
    seams.answerBox(BoxAnswer::Yes);
    seams.answerDialog(files(output));
    replace();
    ASSERT_EQ(seams.boxes.size(), 1u) << seams.boxTexts().join("\n").toStdString();
    EXPECT_TRUE(progress.cancelRequested());
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

}  // namespace
}  // namespace orvanta
