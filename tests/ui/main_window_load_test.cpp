// Loading a video and previewing its frames through the main window, with the real ffmpeg on
// generated clips and the dialogs and boxes answered by the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/main_window_controls.h"
#include "support/test_platform.h"
#include "support/window_seams.h"
#include "ui/main_window.h"
#include "ui/position_slider.h"
#include "ui/preview_view.h"

namespace orvanta {
namespace {

using testing::EncoderFolder;
using testing::MakeClip;
using testing::WindowSeams;

// 4 seconds at 640 x 480: red for the first two, blue after, with a tone.
QString redThenBlueClip(const std::string& name = "red-then-blue.mp4") {
    return QString::fromStdString(
        MakeClip(name,
                 "-f lavfi -i color=c=red:size=640x480:rate=25:duration=4 "
                 "-f lavfi -i sine=frequency=440:duration=4 "
                 "-vf \"drawbox=x=0:y=0:w=iw:h=ih:color=blue:t=fill:enable='gte(t,2)'\" "
                 "-c:v libx264 -pix_fmt yuv420p -c:a aac")
            .string());
}

QString audioClip(const std::string& name) {
    return QString::fromStdString(
        MakeClip(name, "-f lavfi -i sine=frequency=440:duration=2 -c:a libmp3lame -f mp3")
            .string());
}

QColor centreColour(const PreviewView& view) {
    const QImage& picture = view.picture();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

void dropOnPreview(MainWindow& window, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    data.setUrls(urls);
    PreviewView* preview = testing::MainWindowControls(window).previewView;
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(preview, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    const std::string loadedBefore = window.sourceInfo().fileName;
    QCoreApplication::sendEvent(preview, &drop);
    ASSERT_TRUE(drop.isAccepted());
    // The drop itself returns at once, before any probe, so the file manager is not held up.
    EXPECT_EQ(window.sourceInfo().fileName, loadedBefore);
    QCoreApplication::processEvents();
}

class MainWindowLoad : public ::testing::Test {
protected:
    MainWindowLoad() { folder.useRealEncoder(); }

    EncoderFolder folder;
    WindowSeams seams;
    MainWindow window;
    testing::MainWindowControls ui{window};
};

TEST_F(MainWindowLoad, DialogLoadsTheFirstFileAndShowsItsMiddleFrame) {
    const QString clip = redThenBlueClip();
    seams.answerDialog(QStringList{clip, audioClip("ignored.mp3")});
    ui.loadButton->click();

    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
    ASSERT_EQ(seams.dialogs.size(), 1u);
    EXPECT_EQ(seams.dialogs[0].kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(window.sourceInfo().fileName, clip.toStdString());
    EXPECT_EQ(ui.sourcePathLabel->text(), clip);
    EXPECT_EQ(ui.slider->maximum(), 400);
    EXPECT_EQ(ui.slider->value(), 200);
    EXPECT_TRUE(window.isEnabled());
    // The frame at 2.00 s, written at the picture's width with the video's proportions.
    EXPECT_EQ(ui.previewView->picture().size(), QSize(429, 322));
    EXPECT_GT(centreColour(*ui.previewView).blue(), 200);
    EXPECT_LT(centreColour(*ui.previewView).red(), 60);

    // Letting go of the slider elsewhere shows the frame there.
    ui.slider->setPosition(50);
    emit ui.slider->changed();
    EXPECT_GT(centreColour(*ui.previewView).red(), 200);
    EXPECT_LT(centreColour(*ui.previewView).blue(), 60);

    // At the very end, where a seek finds no frame, the last frame is shown.
    ui.slider->setPosition(400);
    emit ui.slider->changed();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(ui.previewView->picture().size(), QSize(429, 322));
    EXPECT_GT(centreColour(*ui.previewView).blue(), 200);
    EXPECT_LT(centreColour(*ui.previewView).red(), 60);
}

TEST_F(MainWindowLoad, FailedLoadProbesTwiceAndReportsTheSecondCode) {
    folder.useFakeEncoder("mark runs.txt\nout not a video\\n\n");
    bool enabledDuringBox = true;
    seams.onBox = [&](const BoxRequest&) { enabledDuringBox = window.isEnabled(); };
    ui.sourcePathLabel->setText("earlier");
    window.loadVideoFile("/videos/clip.mp4");

    EXPECT_EQ(folder.readEncoderFile("runs.txt"), "run\nrun\n");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "File load error! No duration!");
    EXPECT_EQ(seams.boxes[0].title, "");
    EXPECT_EQ(seams.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(seams.boxes[0].owner, &window);
    EXPECT_FALSE(enabledDuringBox);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.sourceInfo().isLoaded());
    EXPECT_EQ(ui.sourcePathLabel->text(), "earlier");
}

// A pipe, a folder or a device is refused before any encoder could wait on it forever.
TEST_F(MainWindowLoad, ASourceThatIsNoRegularFileIsRefusedAtOnce) {
    folder.useFakeEncoder("mark runs.txt\nhang\n");
    const std::filesystem::path pipe = folder.root() / "fifo.mp4";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::filesystem::path& source : {pipe, folder.root()}) {
        seams.boxes.clear();
        window.loadVideoFile(QString::fromStdString(source.string()));
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, "File load error! Not a regular file.");
    }
    EXPECT_EQ(folder.readEncoderFile("runs.txt"), "");
}

// A probe or a preview that never ends (a stalled share) can be given up: by Escape at once, or
// by the "Cancel" that shows after two seconds. The file loaded before stays loaded.
TEST_F(MainWindowLoad, AWaitThatNeverEndsCanBeCancelled) {
    const QString loaded = redThenBlueClip();
    window.loadVideoFile(loaded);
    ASSERT_TRUE(window.sourceInfo().isLoaded());
    folder.useFakeEncoder("pid encoder.pid\nhang\n");
    QString waitText;
    const auto cancelButton = [&waitText] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "waitPanel" && widget->isVisible()) {
                waitText = widget->findChild<QLabel*>("waitText")->text();
                return widget->findChild<QPushButton*>("cancelWait");
            }
        }
        return static_cast<QPushButton*>(nullptr);
    };

    QTimer::singleShot(300, [&] {
        EXPECT_EQ(cancelButton(), nullptr);  // not yet: most waits end well before
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    window.loadVideoFile("/videos/stalled.mp4");
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(window.sourceInfo().fileName, loaded.toStdString());
    EXPECT_TRUE(window.isEnabled());

    QPushButton* shown = nullptr;
    QTimer::singleShot(2500, [&] {
        shown = cancelButton();
        if (shown != nullptr) {
            shown->click();
        } else {
            QTest::keyClick(&window, Qt::Key_Escape);
        }
    });
    emit ui.slider->changed();
    EXPECT_NE(shown, nullptr);
    // It says what it waits for, not only how to stop it.
    EXPECT_TRUE(waitText.startsWith("Taking the picture at 00:")) << waitText.toStdString();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(cancelButton(), nullptr);
    EXPECT_FALSE(testing::ProcessExists(folder.readEncoderFile("encoder.pid")));
}

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        presses += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    }
};

// A message after a long wait takes Escape as usual: the wait's Cancel and its hold on Escape
// are gone by then.
TEST_F(MainWindowLoad, TheMessageAfterALongWaitGetsEscapeAndNoCancel) {
    folder.useFakeEncoder("pause 2200\nout not a video\\n\n");
    bool cancelShown = true;
    int escapesReceived = 0;
    seams.onBox = [&](const BoxRequest&) {
        cancelShown = false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            cancelShown =
                cancelShown || (widget->objectName() == "waitPanel" && widget->isVisible());
        }
        QWidget box;
        KeyCounter counter;
        box.installEventFilter(&counter);
        QTest::keyClick(&box, Qt::Key_Escape);
        escapesReceived = counter.presses;
    };
    window.loadVideoFile("/videos/slow.mp4");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(escapesReceived, 1);
}

// A name relative to the working folder reaches the encoder whole, "take2:final.mp4" as a file;
// one whose bytes are no text in this system's encoding is said to be so.
TEST_F(MainWindowLoad, NamesReachTheCoreWholeOrAreSaidUnreadable) {
    const std::filesystem::path clip = redThenBlueClip().toStdString();
    const std::filesystem::path odd = folder.root() / "take2:final.mp4";
    std::filesystem::copy_file(clip, odd);
    const std::filesystem::path earlier = std::filesystem::current_path();
    std::filesystem::current_path(folder.root());
    window.loadVideoFile("take2:final.mp4");
    std::filesystem::current_path(earlier);
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(window.sourceInfo().fileName, odd.string());

    const std::filesystem::path latin1 = folder.root() / "caf\xe9.mp4";  // "café" in Latin-1
    std::filesystem::copy_file(clip, latin1);
    window.loadVideoFile(QFile::decodeName(QByteArray::fromStdString(latin1.string())));
    EXPECT_EQ(seams.boxTexts(),
              QStringList{"File load error! The file's name holds bytes that are not text in "
                          "this system's encoding; rename it."});
}

TEST_F(MainWindowLoad, TypedNameOfAMissingFileHasNoDuration) {
    seams.answerDialog(QStringList{"/nonexistent/typed.mp4"});
    ui.loadButton->click();
    EXPECT_EQ(seams.boxTexts(), QStringList{"File load error! No duration!"});
    EXPECT_FALSE(window.sourceInfo().isLoaded());
}

TEST_F(MainWindowLoad, AudioFileTypedIntoTheDialogLoadsButLeavesSliderAndPicture) {
    const QString song = audioClip("song.mp3");
    seams.answerDialog(QStringList{song});
    ui.loadButton->click();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(window.sourceInfo().fileName, song.toStdString());
    EXPECT_EQ(ui.sourcePathLabel->text(), song);
    EXPECT_EQ(ui.slider->maximum(), 100);
    EXPECT_EQ(ui.slider->value(), 0);
    EXPECT_TRUE(ui.previewView->picture().isNull());
}

TEST_F(MainWindowLoad, DropLoadsEveryAcceptedFileInOrderAndSkipsOthers) {
    const QString first = redThenBlueClip("first.mp4");
    const QString second = redThenBlueClip("second.mkv");
    const QString song = audioClip("dropped-song.mp3");
    dropOnPreview(window, {first, song, second});
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(window.sourceInfo().fileName, second.toStdString());
    EXPECT_EQ(ui.sourcePathLabel->text(), second);

    // When the last dropped file fails, nothing is loaded but the label keeps the one before.
    dropOnPreview(window, {first, "/nonexistent/gone.mp4"});
    EXPECT_EQ(seams.boxTexts(), QStringList{"File load error! No duration!"});
    EXPECT_FALSE(window.sourceInfo().isLoaded());
    EXPECT_EQ(ui.sourcePathLabel->text(), first);
    EXPECT_FALSE(window.clientArea()->acceptDrops());
}

TEST_F(MainWindowLoad, DroppedSongDoesNothing) {
    dropOnPreview(window, {audioClip("only-song.mp3")});
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_FALSE(window.sourceInfo().isLoaded());
    EXPECT_EQ(ui.sourcePathLabel->text(), "");
}

TEST_F(MainWindowLoad, SliderBeforeAnyLoadDoesNothing) {
    folder.useFakeEncoder("mark runs.txt\n");
    emit ui.slider->changed();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(folder.readEncoderFile("runs.txt"), "");
    EXPECT_TRUE(ui.previewView->picture().isNull());
}

TEST_F(MainWindowLoad, AnamorphicPictureIsPreviewedAtItsDisplayAspect) {
    const QString clip = QString::fromStdString(
        MakeClip("anamorphic.mpg",
                 "-f lavfi -i testsrc=size=720x576:rate=25:duration=2 -vf setdar=16/9 "
                 "-c:v mpeg2video")
            .string());
    window.loadVideoFile(clip);
    ASSERT_TRUE(window.sourceInfo().isLoaded());
    EXPECT_EQ(window.sourceInfo().displayAspect, "16:9");
    EXPECT_EQ(ui.previewView->picture().size(), QSize(429, 241));  // not 429 x 343
}

// A scripted encoder that describes a 4 s, 640 x 480 video to every run and counts the runs.
constexpr const char* kCountingEncoder =
    "mark runs.txt\n"
    "err Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':\\n  Duration: 00:00:04.00, start: "
    "0.000000, bitrate: 100 kb/s\\n    Stream #0:0: Video: h264, yuv420p, 640x480, 90 kb/s\\n\n";

int encoderRuns(const EncoderFolder& folder) {
    return static_cast<int>(QString::fromStdString(folder.readEncoderFile("runs.txt")).count('\n'));
}

TEST_F(MainWindowLoad, SliderKeepsTheKeyboardFocusAcrossPreviews) {
    folder.useFakeEncoder(kCountingEncoder);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.loadVideoFile(QStringLiteral("clip.mp4"));
    ASSERT_EQ(encoderRuns(folder), 2);  // the probe and the first preview

    // A click on the slider previews, and the slider keeps the focus for the keys after it.
    QTest::mouseClick(ui.slider, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
    EXPECT_EQ(encoderRuns(folder), 3);
    EXPECT_TRUE(ui.slider->hasFocus());
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(window.windowHandle(), Qt::Key_Left);
        EXPECT_EQ(encoderRuns(folder), 3 + press);
        EXPECT_TRUE(ui.slider->hasFocus());
    }
}

TEST_F(MainWindowLoad, AnErrorInAHandlerIsReportedNotPassedOn) {
    window.loadVideoFile(redThenBlueClip());  // loaded, so Fix reaches its dialog
    ASSERT_TRUE(window.sourceInfo().isLoaded());
    SetFileDialogHandler([](const FileDialogRequest&) -> std::optional<QStringList> {
        throw std::runtime_error("the dialog broke");
    });
    for (QPushButton* button : {ui.loadButton, ui.fixButton, ui.testFixButton}) {
        EXPECT_NO_THROW(button->click());
    }
    EXPECT_NO_THROW(ui.loadAction->trigger());
    SetFileDialogHandler({});
    EXPECT_EQ(seams.boxTexts(), QStringList({"the dialog broke", "the dialog broke",
                                             "the dialog broke", "the dialog broke"}));
}

TEST_F(MainWindowLoad, PreviewWithoutEncoderReportsItsCode) {
    seams.answerDialog(QStringList{redThenBlueClip()});
    ui.loadButton->click();
    ASSERT_TRUE(window.sourceInfo().isLoaded());
    std::filesystem::remove(folder.encoderFolder() / "client.exe");
    emit ui.slider->changed();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Preview error! 022");
    EXPECT_EQ(seams.boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(window.sourceInfo().isLoaded());
    EXPECT_TRUE(window.isEnabled());
}

// Said plainly, not as the frame width it lacks.
TEST_F(MainWindowLoad, AudioOnlyFileWithVideoExtensionSaysItHasNoPicture) {
    const QString audio = QString::fromStdString(
        MakeClip("audio-only.mp4", "-f lavfi -i sine=duration=2 -c:a aac").string());
    seams.answerDialog(QStringList{audio});
    ui.loadButton->click();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "This file has no picture to show.");
    EXPECT_EQ(seams.boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(window.sourceInfo().isLoaded());
    EXPECT_TRUE(window.isEnabled());
}

}  // namespace
}  // namespace orvanta
