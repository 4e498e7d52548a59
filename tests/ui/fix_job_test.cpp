// Fix and Test Fix through the main window and the progress dialog: the checks before a job, the
// job itself with the real ffmpeg on clips whose flash and beep are out of step, and the ways a
// job ends.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/stop_signals.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/main_window_controls.h"
#include "support/sync_marks.h"
#include "support/window_seams.h"
#include "ui/delay_edit.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/percent_spin.h"
#include "ui/position_slider.h"
#include "ui/progress_dialog.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using testing::EncoderFolder;
using testing::MakeClip;
using testing::WindowSeams;

class FixJob : public ::testing::Test {
protected:
    FixJob() : progress(&window) {
        folder.useRealEncoder();
        window.setProgressDialog(&progress);
    }

    void load(const fs::path& clip) {
        window.loadVideoFile(QString::fromStdString(clip.string()));
        ASSERT_TRUE(window.sourceInfo().isLoaded()) << seams.boxTexts().join("\n").toStdString();
    }

    // Presses " Fix" (or Test Fix) with the save dialog answering `output`; returns when the
    // progress dialog has closed and any success message has come.
    void fix(const fs::path& output, bool testFix = false) {
        seams.answerDialog(QStringList{QString::fromStdString(output.string())});
        (testFix ? ui.testFixButton : ui.fixButton)->click();
        // The success message comes just after the dialog has closed; a busy machine may take
        // longer than a few milliseconds to get there.
        static_cast<void>(QTest::qWaitFor([this] { return !seams.boxTexts().isEmpty(); }, 1000));
    }

    EncoderFolder folder;
    WindowSeams seams;
    MainWindow window;
    testing::MainWindowControls ui{window};
    ProgressDialog progress;
    fs::path outputFolder = folder.root();
};

// Sound that comes late is brought in step by delaying the picture, sound that comes early by
// delaying the sound.
TEST_F(FixJob, LateOrEarlySoundIsBroughtInStep) {
    const struct {
        const char* clip;
        std::vector<double> beeps;  // the flashes stand at 1, 3 and 5 s
        bool delayVideo;
        const char* output;
    } rows[] = {
        {"sound-late.mp4", {1.5, 3.5, 5.5}, true, "fixed.mp4"},
        {"sound-early.mp4", {0.5, 2.5, 4.5}, false, "fixed.mkv"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.clip);
        seams.boxes.clear();
        load(MakeClip(row.clip, testing::MarkedClipArguments(6, {1, 3, 5}, row.beeps)));
        (row.delayVideo ? ui.delayVideoRadio : ui.delayAudioRadio)->click();
        (row.delayVideo ? ui.delayVideoEdit : ui.delayAudioEdit)->setText("0.5");
        const auto entries = [this] {
            return std::distance(fs::directory_iterator(outputFolder), fs::directory_iterator());
        };
        const auto entriesBefore = entries();
        const fs::path output = outputFolder / row.output;
        fix(output);

        EXPECT_EQ(seams.boxTexts(), QStringList{"The process completed successfully!"});
        EXPECT_EQ(seams.boxes.at(0).title, "");
        EXPECT_EQ(seams.boxes.at(0).icon, BoxIcon::Warning);
        EXPECT_EQ(progress.gauge->value(), 100);
        EXPECT_TRUE(progress.statusLabel->text().startsWith("Process 00:00:0"));
        EXPECT_FALSE(progress.isVisible());
        const std::vector<double> distances = testing::FlashToNearestBeep(output.string());
        ASSERT_EQ(distances.size(), 3u);
        for (const double distance : distances) {
            EXPECT_LT(std::abs(distance), 0.04);  // within one frame
        }
        // Only the corrected file is added: no pending file is left.
        EXPECT_EQ(entries(), entriesBefore + 1);
    }
}

TEST_F(FixJob, TestFixRendersOneMinuteFromTheSlider) {
    load(MakeClip("long.mp4", testing::MarkedClipArguments(80, {11, 41}, {11, 41})));
    ui.slider->setPosition(1000);  // 10 s
    const fs::path output = outputFolder / "test.mp4";
    fix(output, true);
    EXPECT_EQ(seams.boxTexts(), QStringList{"The process completed successfully!"});
    EXPECT_NEAR(testing::MediaDuration(output.string()), 60, 0.2);
    const std::vector<double> flashes = testing::FlashTimes(output.string());
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_NEAR(flashes[0], 1, 0.04);
    EXPECT_NEAR(flashes[1], 31, 0.04);
    EXPECT_EQ(progress.gauge->value(), 100);
}

TEST_F(FixJob, DoubleTempoAndSpeedHalveTheLengthWithoutDrift) {
    load(MakeClip("in-step.mp4",
                  testing::MarkedClipArguments(10, {1, 3, 5, 7, 9}, {1, 3, 5, 7, 9})));
    ui.tempoSpin->setValue(200);
    ui.motionSpin->setValue(200);
    const fs::path output = outputFolder / "fast.mp4";
    fix(output);
    EXPECT_EQ(seams.boxTexts(), QStringList{"The process completed successfully!"});
    EXPECT_NEAR(testing::MediaDuration(output.string()), 5, 0.15);
    const std::vector<double> distances = testing::FlashToNearestBeep(output.string());
    ASSERT_EQ(distances.size(), 5u);
    EXPECT_LT(std::abs(distances.back() - distances.front()), 0.03);
}

TEST_F(FixJob, ChecksBeforeTheJob) {
    ui.fixButton->click();
    EXPECT_EQ(seams.boxTexts(), QStringList{"Please load file at first!"});
    EXPECT_EQ(seams.boxes.at(0).title, "Error");
    EXPECT_EQ(seams.boxes.at(0).icon, BoxIcon::Error);

    const fs::path source = folder.root() / "source.mp4";
    fs::copy_file(MakeClip("checks.mp4", testing::MarkedClipArguments(2, {1}, {1})), source);
    load(source);
    fs::rename(source, folder.root() / "moved.mp4");
    ui.fixButton->click();
    EXPECT_EQ(seams.boxTexts().back(),
              "Can not locate the source file: " + QString::fromStdString(source.string()));
    fs::rename(folder.root() / "moved.mp4", source);

    // The save dialog is offered the source's extension first; cancelling it does nothing.
    seams.answerDialog(std::nullopt);
    EXPECT_FALSE(window.fix(FixExtent::OneMinuteFromSlider));
    EXPECT_EQ(seams.dialogs.back().kind, FileDialogRequest::Kind::Save);
    EXPECT_TRUE(seams.dialogs.back().filter.startsWith("*.MP4|*.mp4|*.AVI|*.avi|"));
    EXPECT_EQ(seams.dialogs.back().defaultSuffix, "mp4");

    // The source itself, by any spelling, is refused.
    fs::create_symlink(source, folder.root() / "link.mp4");
    for (const fs::path& same :
         {source, folder.root() / "sub" / ".." / "source.mp4", folder.root() / "link.mp4"}) {
        fs::create_directories(folder.root() / "sub");
        seams.answerDialog(QStringList{QString::fromStdString(same.string())});
        ui.fixButton->click();
        EXPECT_EQ(seams.boxTexts().back(), "The target file name is as same as source file");
    }

    // An existing target is replaced only when the user says so.
    const fs::path existing = folder.root() / "existing.mp4";
    std::ofstream(existing) << "keep me";
    seams.answerBox(BoxAnswer::No);
    seams.answerDialog(QStringList{QString::fromStdString(existing.string())});
    EXPECT_FALSE(window.fix(FixExtent::WholeVideo));
    EXPECT_EQ(seams.boxTexts().back(), QString::fromStdString(existing.string()) +
                                           " already exists.\nDo you want to replace it?");
    EXPECT_EQ(seams.boxes.back().title, "Confirm");
    EXPECT_EQ(seams.boxes.back().icon, BoxIcon::Question);
    EXPECT_EQ(testing::FileContents(existing), "keep me");
}

TEST_F(FixJob, TargetThatCannotBeReplacedKeepsTheCorrectedFileAndSaysWhere) {
    const fs::path clip = MakeClip("unmovable.mp4", testing::MarkedClipArguments(2, {1}, {1}));
    load(clip);
    // A folder with a file in it stands where the corrected video should go.
    const fs::path target = outputFolder / "taken.mp4";
    fs::create_directories(target / "inside");
    fix(target);
    ASSERT_EQ(seams.boxes.size(), 2u);  // replace it? then the failure
    const QString failure = seams.boxes[1].text;
    EXPECT_TRUE(failure.startsWith("### " + QString::fromStdString(clip.string()) + " ### \n"))
        << failure.toStdString();
    fs::path pending;
    for (const auto& entry : fs::directory_iterator(outputFolder)) {
        if (entry.path().filename().string().starts_with("taken.pending-")) {
            pending = entry.path();
        }
    }
    ASSERT_FALSE(pending.empty());
    EXPECT_TRUE(failure.contains(QString::fromStdString(pending.string())))
        << failure.toStdString();
    EXPECT_GT(fs::file_size(pending), 1000u);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
}

// Clicks Cancel once the job has shown a progress line.
void cancelWhenRunning(ProgressDialog& progress) {
    auto* poll = new QTimer(&progress);
    QObject::connect(poll, &QTimer::timeout, &progress, [&progress, poll] {
        if (progress.jobRunning() && !progress.statusLabel->text().isEmpty()) {
            poll->stop();
            progress.cancelButton->click();
        }
    });
    poll->start(10);
}

TEST_F(FixJob, CancelStopsTheEncoderAndLeavesTheTargetAsItWas) {
    load(MakeClip("cancel.mp4", testing::MarkedClipArguments(2, {1}, {1})));
    folder.useFakeEncoder(
        "pid encoder.pid\nerr frame=1 size=1kB time=00:00:00.50 bitrate=1kbits/s\\r\nhang\n");
    const fs::path existing = outputFolder / "existing.mp4";
    std::ofstream(existing) << "earlier";
    cancelWhenRunning(progress);
    fix(existing);

    // Only the question about replacing the earlier file: no message after a cancel.
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(progress.cancelRequested());
    EXPECT_FALSE(progress.isVisible());
    const std::string pid = folder.readEncoderFile("encoder.pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_NE(::kill(std::stoi(pid), 0), 0);  // gone, and reaped
    EXPECT_EQ(testing::FileContents(existing), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(outputFolder), fs::directory_iterator()), 2);
}

// SIGTERM (a logout, `kill`) during a job cancels it cleanly instead of leaving the encoder and
// a temporary file behind.
TEST_F(FixJob, APoliteStopSignalCancelsTheJob) {
    load(MakeClip("stopped.mp4", testing::MarkedClipArguments(2, {1}, {1})));
    folder.useFakeEncoder(
        "pid encoder.pid\nerr frame=1 size=1kB time=00:00:00.50 bitrate=1kbits/s\\r\nhang\n");
    CatchStopSignals();
    const auto forget = qScopeGuard([] { ForgetStopRequest(); });
    QTimer::singleShot(300, [] { std::raise(SIGTERM); });
    fix(outputFolder / "stopped.mp4");

    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
    EXPECT_FALSE(progress.isVisible());
    const std::string pid = folder.readEncoderFile("encoder.pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_NE(::kill(std::stoi(pid), 0), 0);
    EXPECT_FALSE(testing::PendingFileIn(outputFolder));
}

TEST_F(FixJob, ShowingTheDialogAgainDuringTheJobDoesNotStartASecondOne) {
    load(MakeClip("show-again.mp4", testing::MarkedClipArguments(2, {1}, {1})));
    folder.useFakeEncoder(
        "mark runs.txt\nerr frame=1 size=1kB time=00:00:00.50 bitrate=1kbits/s\\r\nhang\n");
    auto* poll = new QTimer(&progress);
    QObject::connect(poll, &QTimer::timeout, &progress, [&] {
        if (progress.jobRunning() && !progress.statusLabel->text().isEmpty()) {
            poll->stop();
            // As when the minimised dialog is restored: a new show event while the job runs.
            QShowEvent shown;
            QCoreApplication::sendEvent(&progress, &shown);
            QTest::qWait(50);
            progress.cancelButton->click();
        }
    });
    poll->start(10);
    fix(outputFolder / "once.mp4");
    EXPECT_EQ(folder.readEncoderFile("runs.txt"), "run\n");
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
}

// Beside the encoder's time the dialog shows the output's expected length and, once the encoder
// has made progress, the time left at its pace; the status line keeps its own text and place.
TEST_F(FixJob, TheDialogShowsTheExpectedLengthAndTheTimeLeft) {
    load(MakeClip("times.mp4", testing::MarkedClipArguments(4, {1}, {1})));
    folder.useFakeEncoder(
        "pause 1000\nerr frame=1 size=1kB time=00:00:01.00 bitrate=1kbits/s\\r\nhang\n");
    QStringList shown;  // the figures before the first progress line, then with it
    auto* poll = new QTimer(&progress);
    QObject::connect(poll, &QTimer::timeout, &progress, [&] {
        if (!progress.jobRunning()) {
            return;
        }
        if (shown.isEmpty()) {
            shown << progress.timesLabel->text();
        }
        if (!progress.statusLabel->text().isEmpty()) {
            poll->stop();
            shown << progress.statusLabel->text() << progress.timesLabel->text();
            progress.cancelButton->click();
        }
    });
    poll->start(10);
    fix(outputFolder / "times-out.mp4");
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "of 00:00:04.00");
    EXPECT_EQ(shown[1], "Process 00:00:01.00 ......");
    // A quarter done after about a second: about three seconds to go.
    EXPECT_TRUE(QRegularExpression("^of 00:00:04\\.00, 0:0[345] left$").match(shown[2]).hasMatch())
        << shown[2].toStdString();

    // The two texts stand apart on their line, also for a long job with hours left.
    progress.statusLabel->setText("Process 10:00:00.00 ......");
    progress.timesLabel->setText("of 10:00:00.00, 10:00:00 left");
    const QFontMetrics metrics(progress.font());
    const int statusEnd =
        progress.statusLabel->x() + metrics.horizontalAdvance(progress.statusLabel->text());
    const int timesStart = progress.timesLabel->geometry().right() -
                           metrics.horizontalAdvance(progress.timesLabel->text());
    EXPECT_LT(statusEnd, timesStart);
}

TEST_F(FixJob, CancelBeforeTheJobStartsRunsNoEncoder) {
    load(MakeClip("early-escape.mp4", testing::MarkedClipArguments(2, {1}, {1})));
    folder.useFakeEncoder("mark runs.txt\nhang\n");
    // Escape in the instant between the dialog's showing and the start of the job.
    QTimer::singleShot(0, &progress, [this] { QTest::keyClick(&progress, Qt::Key_Escape); });
    fix(outputFolder / "never.mp4");
    QTest::qWait(50);  // long past the job's start timer
    EXPECT_EQ(folder.readEncoderFile("runs.txt"), "");
    EXPECT_FALSE(testing::PendingFileIn(outputFolder));
}

TEST_F(FixJob, EscapeDuringTheJobCancelsItAndTheDialogStaysUntilTheEncoderIsGone) {
    load(MakeClip("escape.mp4", testing::MarkedClipArguments(2, {1}, {1})));
    folder.useFakeEncoder("err frame=1 size=1kB time=00:00:00.50 bitrate=1kbits/s\\r\nhang\n");
    bool visibleAfterEscape = false;
    auto* poll = new QTimer(&progress);
    QObject::connect(poll, &QTimer::timeout, &progress, [&] {
        if (progress.jobRunning() && !progress.statusLabel->text().isEmpty()) {
            poll->stop();
            QTest::keyClick(&progress, Qt::Key_Escape);
            progress.close();
            visibleAfterEscape = progress.isVisible();
        }
    });
    poll->start(10);
    fix(outputFolder / "out.mp4");
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_TRUE(progress.cancelRequested());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(FixJob, OutputNameWithoutExtensionIsRefusedBeforeTheJob) {
    load(MakeClip("no-extension.mp4", testing::MarkedClipArguments(2, {1}, {1})));
    folder.useFakeEncoder("mark runs.txt\n");
    fix(outputFolder / "fixed");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              "The name of the corrected video needs an extension, such as .mp4, which tells the "
              "encoder what kind of file to write.");
    EXPECT_EQ(seams.boxes[0].title, "Error");
    EXPECT_EQ(folder.readEncoderFile("runs.txt"), "");
    EXPECT_FALSE(testing::PendingFileIn(outputFolder));
}

TEST_F(FixJob, FailuresShowTheSourceAndWhatWentWrongAndLeaveNoOutput) {
    const fs::path clip = MakeClip("failing.mp4", testing::MarkedClipArguments(2, {1}, {1}));
    load(clip);
    const struct {
        const char* script;
        const char* secondLine;
    } rows[] = {
        // A progress line, then an error exit: not a success, and the full disk said in words.
        {"err frame=1 size=1kB time=00:00:00.50 bitrate=1kbits/s\\r\n"
         "err Error writing trailer: No space left on device\\n\nexit 1\n",
         "The disk is full: the corrected video could not be written whole."},
        {"err frame=1 size=1kB time=00:00:00.50 bitrate=1kbits/s\\r\ncrash\n",
         "The encoder was ended by signal 6 (Aborted)."},
        {"err x.mp4: No such f\npause 100\nerr ile or directory\\n\nhang\n", "No such file"},
        {"err Unrecognized option 'bad'.\\n\nexit 0\n", ""},
    };
    for (const auto& row : rows) {
        folder.useFakeEncoder(row.script);
        seams.boxes.clear();
        fix(outputFolder / "out.mp4");
        ASSERT_EQ(seams.boxes.size(), 1u) << row.script;
        EXPECT_EQ(seams.boxes[0].text,
                  "### " + QString::fromStdString(clip.string()) + " ### \n" + row.secondLine);
        EXPECT_EQ(seams.boxes[0].title, "Error!");
        EXPECT_EQ(seams.boxes[0].icon, BoxIcon::Error);
        EXPECT_EQ(seams.boxes[0].owner, &progress);
        EXPECT_EQ(std::distance(fs::directory_iterator(outputFolder), fs::directory_iterator()), 1)
            << row.script;
    }
    // The encoder gone altogether.
    fs::remove(folder.encoderFolder() / "client.exe");
    seams.boxes.clear();
    fix(outputFolder / "out.mp4");
    EXPECT_EQ(seams.boxTexts(),
              QStringList{"### " + QString::fromStdString(clip.string()) + " ### \n032"});
}

}  // namespace
}  // namespace orvanta
