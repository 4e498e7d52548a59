// The main window's list of tracks, "Move with the correction": the tracks of a file with several,
// a tick for each sound track, and Fix moving only the ticked ones, with the real ffmpeg on a clip
// whose tracks beep at known times.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/main_window_controls.h"
#include "support/sync_marks.h"
#include "support/track_clip.h"
#include "support/window_seams.h"
#include "ui/delay_edit.h"
#include "ui/main_window.h"
#include "ui/percent_spin.h"
#include "ui/progress_dialog.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The shift Fix gives the ticked track, and how near its beep must land: within a millisecond.
constexpr double kShift = 0.2;
constexpr double kBeepTolerance = 0.001;

class TrackListWindow : public ::testing::Test {
protected:
    TrackListWindow() : progress(&window) {
        folder.useRealEncoder();
        window.setProgressDialog(&progress);
    }

    void load(const fs::path& clip) {
        window.loadVideoFile(QString::fromStdString(clip.string()));
        ASSERT_TRUE(window.sourceInfo().isLoaded()) << seams.boxTexts().join("\n").toStdString();
    }

    template <typename Control>
    Control* named(const QString& name) const {
        return window.findChild<Control*>(name);
    }
    QWidget* trackList() const { return named<QWidget>("trackList"); }
    QCheckBox* soundTick(int number) const {
        return named<QCheckBox>(QStringLiteral("soundTrack%1Check").arg(number));
    }
    QCheckBox* subtitlesCheck() const { return named<QCheckBox>("subtitlesWithPictureCheck"); }

    // Presses " Fix" (or Test Fix) with the save dialog answering `output`; returns once a box
    // has come.
    void fix(const fs::path& output, bool testFix = false) {
        seams.answerDialog(QStringList{QString::fromStdString(output.string())});
        (testFix ? ui.testFixButton : ui.fixButton)->click();
        static_cast<void>(QTest::qWaitFor([this] { return !seams.boxTexts().isEmpty(); }, 5000));
    }

    EncoderFolder folder;
    WindowSeams seams;
    MainWindow window;
    MainWindowControls ui{window};
    ProgressDialog progress;
    const fs::path source = TrackClip(".mkv");
};

TEST_F(TrackListWindow, ListsTheTracksEverySoundTrackTickedAndTheButtonsMoveUnderIt) {
    const QSize plainClient = window.clientArea()->size();
    const QRect fixPlace = ui.fixButton->geometry();
    const QRect testFixPlace = ui.testFixButton->geometry();
    ASSERT_NE(trackList(), nullptr);
    EXPECT_TRUE(trackList()->isHidden());

    load(source);
    ASSERT_FALSE(trackList()->isHidden());
    EXPECT_EQ(named<QLabel>("trackListHeading")->text(), "Move with the correction");
    ASSERT_NE(soundTick(1), nullptr);
    ASSERT_NE(soundTick(2), nullptr);
    EXPECT_EQ(soundTick(1)->text(), "Sound 1: eng \u00b7 Main \u00b7 aac, 1 channel");
    EXPECT_EQ(soundTick(2)->text(), "Sound 2: fra \u00b7 Commentary \u00b7 aac, 1 channel");
    EXPECT_EQ(named<QLabel>("subtitleTrack3Label")->text(), "Subtitles 3: eng \u00b7 subrip");
    EXPECT_TRUE(soundTick(1)->isChecked() && soundTick(2)->isChecked());
    // Every sound track ticked: the job that moves them all, as without the list.
    EXPECT_TRUE(window.currentSettings().soundTracks.empty());
    EXPECT_FALSE(subtitlesCheck()->isChecked());
    EXPECT_FALSE(subtitlesCheck()->isEnabled());

    // The window grows by the list, and the job buttons stand under it.
    const int listHeight = trackList()->height();
    EXPECT_EQ(window.clientArea()->size(), plainClient + QSize(0, listHeight));
    EXPECT_EQ(ui.fixButton->geometry(), fixPlace.translated(0, listHeight));
    EXPECT_EQ(ui.testFixButton->geometry(), testFixPlace.translated(0, listHeight));
    EXPECT_GT(ui.testFixButton->y(), trackList()->geometry().bottom());
    EXPECT_GT(trackList()->y(), ui.copyVideoCheck->geometry().bottom());

    // Some ticked: the subtitles' choice opens; none ticked closes it again.
    soundTick(1)->click();
    EXPECT_TRUE(subtitlesCheck()->isEnabled());
    EXPECT_EQ(window.currentSettings().soundTracks, std::vector<int>{2});
    subtitlesCheck()->click();
    EXPECT_TRUE(window.currentSettings().subtitlesWithPicture);
    soundTick(2)->click();
    EXPECT_FALSE(subtitlesCheck()->isEnabled());

    // Loaded again, every track is ticked again and the subtitles' box cleared.
    load(source);
    EXPECT_TRUE(soundTick(1)->isChecked() && soundTick(2)->isChecked());
    EXPECT_FALSE(subtitlesCheck()->isChecked());
    EXPECT_EQ(window.clientArea()->size(), plainClient + QSize(0, listHeight));

    // A file of one sound track offers no choice: the window is as it always was.
    load(MakeClip("one-sound.mkv", MarkedClipArguments(2, {1}, {1})));
    EXPECT_TRUE(trackList()->isHidden());
    EXPECT_EQ(window.clientArea()->size(), plainClient);
    EXPECT_EQ(ui.fixButton->geometry(), fixPlace);
    EXPECT_EQ(ui.testFixButton->geometry(), testFixPlace);
}

// Sound track 2 made 0.2 s later; track 1 and the picture keep their packets, and the subtitles
// follow track 2 or stay on the picture.
TEST_F(TrackListWindow, FixMovesOnlyTheTickedSoundTrack) {
    load(source);
    soundTick(1)->click();
    ui.delayAudioEdit->setText("0.2");
    ui.copyVideoCheck->setChecked(true);
    const struct {
        bool subtitlesStay;
        const char* said;
    } rows[] = {
        {false, "The subtitles keep their place against sound track 2."},
        {true, "The subtitles stay on the picture."},
    };
    const double beep = BeepNear(source, 2, kCommentaryBeeps[0]);
    const std::vector<double> sourceCues = SubtitleCueStarts(source, 3);
    ASSERT_EQ(sourceCues.size(), 2u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.said);
        subtitlesCheck()->setChecked(row.subtitlesStay);
        seams.boxes.clear();
        const fs::path output = folder.root() / (row.subtitlesStay ? "stay.mkv" : "follow.mkv");
        fix(output);
        EXPECT_EQ(seams.boxTexts(),
                  QStringList{QStringLiteral("The process completed successfully!\nSound track 2 "
                                             "plays 0.200 s later than in the file; the other "
                                             "tracks are copied as they were. ") +
                              row.said});
        EXPECT_TRUE(StreamPackets(output, 0) == StreamPackets(source, 0)) << "the picture";
        EXPECT_TRUE(StreamPackets(output, 1) == StreamPackets(source, 1)) << "sound 1";
        EXPECT_NEAR(BeepNear(output, 2, beep + kShift), beep + kShift, kBeepTolerance);
        const std::vector<double> cues = SubtitleCueStarts(output, 3);
        ASSERT_EQ(cues.size(), sourceCues.size());
        if (row.subtitlesStay) {
            EXPECT_TRUE(StreamPackets(output, 3) == StreamPackets(source, 3)) << "the subtitles";
        } else {
            EXPECT_NEAR(cues[1], sourceCues[1] + kShift, kBeepTolerance) << "the subtitles";
        }
    }
}

// What cannot be written is said in the usual error box before any encoder runs, and nothing is
// written; what no output could change is said before the output is asked for.
TEST_F(TrackListWindow, ARefusedChoiceSaysWhyAndWritesNothing) {
    load(source);
    folder.useFakeEncoder("mark runs.txt\n");
    const struct {
        const char* name;
        std::vector<int> unticked;
        bool copyVideo;
        int speed;
        bool testFix;
        bool map;
        const char* output;
        const char* said;  // the start of the box's words
        bool asksForOutput;
    } rows[] = {
        {"the picture encoded",
         {1},
         false,
         100,
         false,
         false,
         "out.mkv",
         "Moving only the ticked sound tracks needs \"Copy the picture (no re-encode)\"",
         true},
        {"the picture's speed",
         {1},
         true,
         110,
         false,
         false,
         "out.mkv",
         "Stretch Video cannot be used with some sound tracks unticked",
         true},
        {"a test",
         {2},
         true,
         100,
         true,
         false,
         "out.mkv",
         "Test Fix cannot move only the ticked sound tracks",
         true},
        {"another container",
         {1},
         true,
         100,
         false,
         false,
         "out.avi",
         "Moving only the ticked sound tracks writes MP4 (.mp4, .m4v, .mov) or Matroska",
         true},
        {"no sound track ticked",
         {1, 2},
         true,
         100,
         false,
         false,
         "out.mkv",
         "No sound track is ticked",
         false},
        {"a map in force",
         {1},
         true,
         100,
         false,
         true,
         "out.mkv",
         "A sync map moves every sound track alike",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const int number : {1, 2}) {
            const bool unticked =
                std::find(row.unticked.begin(), row.unticked.end(), number) != row.unticked.end();
            soundTick(number)->setChecked(!unticked);
        }
        ui.copyVideoCheck->setChecked(row.copyVideo);
        ui.motionSpin->setValue(row.speed);
        window.setMapInForce(row.map ? std::optional(SyncMap{{{0, 0.4}, {3, -0.2}}})
                                     : std::nullopt);
        seams.boxes.clear();
        seams.dialogs.clear();
        const fs::path output = folder.root() / row.output;
        if (row.asksForOutput) {
            seams.answerDialog(QStringList{QString::fromStdString(output.string())});
        }
        EXPECT_FALSE(
            window.fix(row.testFix ? FixExtent::OneMinuteFromSlider : FixExtent::WholeVideo));
        ASSERT_EQ(seams.boxes.size(), 1u) << seams.boxTexts().join("\n").toStdString();
        EXPECT_TRUE(seams.boxes[0].text.startsWith(row.said)) << seams.boxes[0].text.toStdString();
        EXPECT_EQ(seams.boxes[0].title, "Error");
        EXPECT_EQ(seams.boxes[0].icon, BoxIcon::Error);
        EXPECT_EQ(seams.dialogs.size(), row.asksForOutput ? 1u : 0u);
        EXPECT_FALSE(fs::exists(output));
        EXPECT_FALSE(PendingFileIn(folder.root()));
    }
    EXPECT_EQ(folder.readEncoderFile("runs.txt"), "");
}

}  // namespace
}  // namespace orvanta
