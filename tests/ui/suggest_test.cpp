// "Suggest..." in the main window, with the real ffmpeg on clips made here; the boxes and the file
// dialog are answered by the test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/main_window_controls.h"
#include "support/offset_corpus.h"
#include "support/track_clip.h"
#include "support/window_seams.h"
#include "ui/delay_edit.h"
#include "ui/main_window.h"
#include "ui/percent_spin.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class Suggest : public ::testing::Test {
protected:
    Suggest() { folder.useRealEncoder(); }

    void load(const fs::path& video) {
        window.loadVideoFile(QString::fromStdString(video.string()));
        ASSERT_TRUE(window.sourceInfo().isLoaded());
    }

    EncoderFolder folder;
    WindowSeams seams;
    MainWindow window;
    testing::MainWindowControls ui{window};
    const double seconds = 30;
    const fs::path master =
        MakeClip("window-master.mp4",
                 InStepClipArguments(seconds, RandomMomentTimes(51, seconds, 25), "25"));
};

TEST_F(Suggest, StandsBesidePlayAndIsIdleUntilAFileIsLoaded) {
    EXPECT_EQ(ui.suggestButton->text(), "Suggest...");
    EXPECT_EQ(ui.suggestButton->geometry(), QRect(357, 300, 112, 26));
    EXPECT_FALSE(ui.suggestButton->isEnabled());
    load(master);
    EXPECT_TRUE(ui.suggestButton->isEnabled());
}

// The seconds a result box says the sound comes too late or early.
double saidSeconds(const QString& text) {
    const QString prefix = QStringLiteral("The sound comes ");
    return text.startsWith(prefix) ? text.mid(prefix.size()).section(' ', 0, 0).toDouble() : -1;
}

// From the video alone; "Use it" sets the delay the box said, and a drift of at least 1 % the
// sound's stretch.
TEST_F(Suggest, UseItSetsTheDelayAndTheStretch) {
    load(OutOfStepCopy(master, "window-late.mp4", 0.52));
    seams.answerBox(BoxAnswer::Yes);  // this video alone
    seams.answerBox(BoxAnswer::Yes);  // use it
    ui.suggestButton->click();
    ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(seams.boxes[0].text, "From this video alone, or against a copy that is in step?");
    EXPECT_EQ(seams.boxes[0].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(seams.boxes[0].yesText, "This video alone");
    EXPECT_EQ(seams.boxes[0].noText, "Against a copy...");
    const QString said = seams.boxes[1].text;
    EXPECT_NE(said.indexOf(" s too late; confidence high, "), -1) << said.toStdString();
    EXPECT_NEAR(saidSeconds(said), 0.52, 0.02) << said.toStdString();
    EXPECT_EQ(seams.boxes[1].yesText, "Use it");
    EXPECT_TRUE(ui.delayVideoRadio->isChecked());
    EXPECT_EQ(ui.delayVideoEdit->text().toDouble(), saidSeconds(said));
    EXPECT_EQ(ui.tempoSpin->value(), 100);

    seams.boxes.clear();
    load(OutOfStepCopy(master, "window-drifting.mp4", 0.2, 4.1));
    seams.answerBox(BoxAnswer::Yes);
    seams.answerBox(BoxAnswer::Yes);
    ui.suggestButton->click();
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_NE(seams.boxes[1].text.indexOf("further behind by 4.1"), -1)
        << seams.boxes[1].text.toStdString();
    EXPECT_EQ(ui.tempoSpin->value(), 104);
    // At 104 % the sound's 0.2 s at the start shrink to 0.19 s before the job delays it.
    EXPECT_TRUE(ui.delayVideoRadio->isChecked());
    EXPECT_NEAR(ui.delayVideoEdit->text().toDouble(), 0.2 * 100 / 104, 0.02);
}

// Against a copy, and closing the result changes nothing.
TEST_F(Suggest, AgainstACopyAndCloseChangesNothing) {
    load(OutOfStepCopy(master, "window-early.mp4", -0.8));
    const fs::path copy = DegradedCopy(master, "window-copy.mp4");
    seams.answerBox(BoxAnswer::No);  // against a copy
    seams.answerDialog(QStringList{QString::fromStdString(copy.string())});
    seams.answerBox(BoxAnswer::No);  // close
    ui.suggestButton->click();
    ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
    EXPECT_NE(seams.boxes[1].text.indexOf(" s too early; "), -1)
        << seams.boxes[1].text.toStdString();
    EXPECT_NEAR(saidSeconds(seams.boxes[1].text), 0.8, 0.015);
    EXPECT_NE(seams.boxes[1].text.indexOf("stretches agree"), -1);
    EXPECT_TRUE(ui.delayAudioRadio->isChecked());
    EXPECT_EQ(ui.delayAudioEdit->text(), "0.00");
    // The copy is asked for in words, from the source's folder.
    ASSERT_EQ(seams.dialogs.size(), 1u);
    EXPECT_EQ(seams.dialogs[0].title, "Choose a copy of this video whose sound is in step");
    EXPECT_EQ(seams.dialogs[0].folder, QString::fromStdString(ClipFolder().string()));
}

// A video already in step is told so, with nothing to use.
TEST_F(Suggest, InStepSaysNothingToFix) {
    load(master);
    seams.answerBox(BoxAnswer::No);  // against a copy
    seams.answerDialog(
        QStringList{QString::fromStdString(DegradedCopy(master, "window-copy.mp4").string())});
    ui.delayVideoRadio->setChecked(true);
    ui.suggestButton->click();
    ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(seams.boxes[1].text, "Sound and picture are in step; nothing to fix.");
    EXPECT_EQ(seams.boxes[1].buttons, BoxButtons::Ok);
    EXPECT_TRUE(ui.delayVideoRadio->isChecked());
    EXPECT_EQ(ui.delayVideoEdit->text(), "0.00");
}

// A correction left from an earlier video would put one in step out of it: the answer offers to
// clear it, and clears it only when asked.
TEST_F(Suggest, InStepOffersToClearACorrectionStillHeld) {
    load(master);
    const QString copy = QString::fromStdString(DegradedCopy(master, "window-copy.mp4").string());
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        seams.boxes.clear();
        ui.delayVideoRadio->setChecked(true);
        ui.delayVideoEdit->setText("0.41");
        ui.tempoSpin->setValue(102);
        seams.answerBox(BoxAnswer::No);  // against a copy
        seams.answerDialog(QStringList{copy});
        seams.answerBox(answer);
        ui.suggestButton->click();
        ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
        EXPECT_EQ(seams.boxes[1].text,
                  "Sound and picture are in step; nothing to fix.\nThe window still holds Delay "
                  "Video 0.41 s, Stretch Audio 102 %, which Fix would write into it. Clear it?");
        EXPECT_EQ(seams.boxes[1].yesText, "Clear It");
        EXPECT_EQ(seams.boxes[1].noText, "Keep It");
        const bool cleared = answer == BoxAnswer::Yes;
        EXPECT_EQ(ui.delayVideoEdit->text(), cleared ? "0.00" : "0.41");
        EXPECT_EQ(ui.tempoSpin->value(), cleared ? 100 : 102);
        EXPECT_TRUE(ui.delayVideoRadio->isChecked());
    }
}

TEST_F(Suggest, ARefusalSaysWhyAndChangesNothing) {
    load(MakeClip(
        "window-silent.mp4",
        InStepClipArguments(seconds, RandomMomentTimes(52, seconds, 25), "25", true, false)));
    ui.delayVideoRadio->setChecked(true);
    seams.answerBox(BoxAnswer::Yes);
    ui.suggestButton->click();
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[1].text,
              "No clear moments where sound and picture change together (a clap, a hit, a "
              "flash). Use Play to judge by eye.");
    EXPECT_EQ(seams.boxes[1].buttons, BoxButtons::Ok);
    EXPECT_TRUE(ui.delayVideoRadio->isChecked());
    EXPECT_EQ(ui.delayVideoEdit->text(), "0.00");

    // Cancel at the question measures nothing.
    seams.boxes.clear();
    seams.answerBox(BoxAnswer::Cancel);
    ui.suggestButton->click();
    EXPECT_EQ(seams.boxes.size(), 1u);
}

// With sound tracks unticked, Suggest measures the first ticked, the one Play plays and Fix
// moves: here the second, 0.3 s late where the first is in step with the flashes.
TEST_F(Suggest, MeasuresTheFirstTickedSoundTrack) {
    load(FlashesWithTwoSoundsClip(0.3));
    auto* first = window.findChild<QCheckBox*>(QStringLiteral("soundTrack1Check"));
    ASSERT_NE(first, nullptr);
    const struct {
        bool firstTicked;
        double late;  // what the box says, in seconds
    } rows[] = {{true, 0}, {false, 0.3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.late);
        first->setChecked(row.firstTicked);
        seams.boxes.clear();
        seams.answerBox(BoxAnswer::Yes);  // this video alone
        if (row.late != 0) {
            seams.answerBox(BoxAnswer::No);  // close; an answer in step has only Ok
        }
        ui.suggestButton->click();
        ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
        const QString said = seams.boxes[1].text;
        if (row.late == 0) {
            EXPECT_EQ(said, "Sound and picture are in step; nothing to fix.");
        } else {
            EXPECT_NE(said.indexOf(" s too late; "), -1) << said.toStdString();
            EXPECT_NEAR(saidSeconds(said), row.late, 0.02) << said.toStdString();
        }
    }
}

}  // namespace
}  // namespace orvanta
