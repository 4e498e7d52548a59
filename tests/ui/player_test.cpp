// "Play" and the player window, with the real ffmpeg and libmpv on a generated clip. The player's
// sound goes to the library's null output.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/main_window_controls.h"
#include "support/sync_marks.h"
#include "support/track_clip.h"
#include "support/window_seams.h"
#include "ui/delay_edit.h"
#include "ui/main_window.h"
#include "ui/percent_spin.h"
#include "ui/player_picture.h"
#include "ui/player_window.h"
#include "ui/position_slider.h"

namespace orvanta {
namespace {

using testing::EncoderFolder;
using testing::WindowSeams;

// Threads of the playback library running in this process now: libmpv names its own, and the
// decoders' threads take their names from them. Other threads (Qt's) come and go on their own.
int playerThreadCount() {
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        count += name.open(QIODevice::ReadOnly) && name.readAll().startsWith("mpv/") ? 1 : 0;
    }
    return count;
}

// The player's threads left once it has stopped. A thread of the library may still be finishing
// as its shutdown returns, and on a busy machine be listed for a moment; one that stays for a
// second is left running.
int playerThreadsLeft() {
    for (int waited = 0; waited < 50 && playerThreadCount() > 0; ++waited) {
        QThread::msleep(20);
    }
    return playerThreadCount();
}

class Player : public ::testing::Test {
protected:
    Player() {
        folder.useRealEncoder();
        window.setPlayerOutputs(nullSound);
    }

    // A copy of a 10 s clip with sound, loaded; its slider stands in the middle, at 5 s.
    void loadClip() {
        const std::filesystem::path made = testing::MakeClip(
            "player-clip.mp4", testing::MarkedClipArguments(10, {2.0, 6.0}, {2.4, 6.4}));
        clip = folder.root() / "clip.mp4";
        std::filesystem::copy_file(made, clip);
        window.loadVideoFile(QString::fromStdString(clip.string()));
        ASSERT_TRUE(window.sourceInfo().isLoaded()) << seams.boxTexts().join("\n").toStdString();
    }

    // Presses Play and hands the player, once its first picture is on the screen, to `use`,
    // which closes it; the player is closed anyway when `use` returns. False when no player
    // came up.
    bool withPlayer(const std::function<void(PlayerWindow&)>& use) {
        bool shown = false;
        QTimer::singleShot(0, &window, [&] {
            auto* player = window.findChild<PlayerWindow*>();
            if (player == nullptr) {
                return;
            }
            shown = true;
            EXPECT_TRUE(QTest::qWaitFor([&] { return player->picture->hasPicture(); }, 10'000));
            use(*player);
            if (player->isVisible()) {
                player->reject();
            }
        });
        ui.playButton->click();
        return shown;
    }

    const std::vector<PlayerOption> nullSound = {{"ao", "null"}};
    EncoderFolder folder;
    WindowSeams seams;
    MainWindow window;
    testing::MainWindowControls ui{window};
    std::filesystem::path clip;
};

TEST_F(Player, PlayStandsBesideTheStretchControlsAndIsIdleUntilAFileIsLoaded) {
    EXPECT_EQ(ui.playButton->text(), "Play");
    EXPECT_EQ(ui.playButton->geometry(), QRect(249, 300, 100, 26));
    EXPECT_FALSE(ui.playButton->isEnabled());
    loadClip();
    EXPECT_TRUE(ui.playButton->isEnabled());
    // A file that fails to load leaves nothing loaded, and nothing to play.
    const std::filesystem::path text = folder.root() / "words.mp4";
    std::ofstream(text) << "not a video\n";
    window.loadVideoFile(QString::fromStdString(text.string()));
    EXPECT_FALSE(ui.playButton->isEnabled());
}

// Every correction reaches the player as the job's equivalent, from the slider's position.
TEST_F(Player, PlaysFromTheSliderWithTheMainWindowsCorrection) {
    loadClip();
    struct Case {
        bool delayVideo;
        QString delay;
        int tempo;
        int speed;
        double soundDelay;
        QString words;
    };
    const Case cases[] = {
        {true, "0.40", 100, 100, -0.4, "Sound 0.40 s earlier than in the file"},
        {false, "1.5", 100, 100, 1.5, "Sound 1.50 s later than in the file"},
        {true, "0.40", 125, 125, -0.32, "Sound 0.40 s earlier than in the file"},
        {false, "0.2", 80, 200, 0.2, "Sound 0.20 s later than in the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        (c.delayVideo ? ui.delayVideoRadio : ui.delayAudioRadio)->setChecked(true);
        (c.delayVideo ? ui.delayVideoEdit : ui.delayAudioEdit)->setText(c.delay);
        ui.tempoSpin->setValue(c.tempo);
        ui.motionSpin->setValue(c.speed);
        const bool shown = withPlayer([&](PlayerWindow& player) {
            EXPECT_EQ(player.windowTitle(), "Orvanta Player");
            EXPECT_TRUE(player.isModal());
            EXPECT_NEAR(player.player()->soundDelay(), c.soundDelay, 1e-6);
            EXPECT_EQ(player.correctionLabel->text(), c.words);
            // The picture's time in the source, near where the slider stands.
            QTest::qWait(100);
            const QString time = player.timeLabel->text();
            EXPECT_TRUE(time.startsWith("00:00:05.")) << time.toStdString();
        });
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
}

// A nudge changes the delay while the picture goes on, and passing zero changes the side;
// closing the window any way but "Use this setting" changes nothing and stops playback.
TEST_F(Player, NudgesPlayOnAndOnlyUseThisSettingWritesThemBack) {
    loadClip();
    ui.delayVideoRadio->setChecked(true);
    ui.delayVideoEdit->setText("0.05");
    EXPECT_EQ(playerThreadCount(), 0);
    int threadsWhilePlaying = 0;
    for (const auto& close : std::vector<std::function<void(PlayerWindow&)>>{
             [](PlayerWindow& player) { player.closeButton->click(); },
             [](PlayerWindow& player) { QTest::keyClick(&player, Qt::Key_Escape); },
             [](PlayerWindow& player) { player.close(); }}) {
        withPlayer([&](PlayerWindow& player) {
            threadsWhilePlaying = playerThreadCount();
            const double positionBefore = player.player()->position().value_or(0);
            QTest::keyClick(&player, Qt::Key_Up);  // 0.1 s later: past zero
            EXPECT_EQ(player.correctionLabel->text(), "Sound 0.05 s later than in the file");
            EXPECT_NEAR(player.player()->soundDelay(), 0.05, 1e-6);
            player.laterHundredthButton->click();
            EXPECT_NEAR(player.player()->soundDelay(), 0.06, 1e-6);
            QTest::qWait(200);
            EXPECT_EQ(player.player()->starts(), 1);
            EXPECT_GT(player.player()->position().value_or(0), positionBefore);
            close(player);
            EXPECT_EQ(player.player(), nullptr);  // stopped at once
        });
        EXPECT_TRUE(ui.delayVideoRadio->isChecked());
        EXPECT_EQ(ui.delayVideoEdit->text(), "0.05");
        EXPECT_EQ(ui.delayAudioEdit->text(), "0.00");
    }
    EXPECT_GT(threadsWhilePlaying, 0);
    EXPECT_EQ(playerThreadsLeft(), 0);

    withPlayer([](PlayerWindow& player) {
        player.laterTenthButton->click();
        player.laterHundredthButton->click();
        QTest::keyClick(&player, Qt::Key_Plus);
        player.useButton->click();
    });
    EXPECT_TRUE(ui.delayAudioRadio->isChecked());
    EXPECT_TRUE(ui.delayAudioEdit->isEnabled());
    EXPECT_EQ(ui.delayAudioEdit->text(), "0.07");
    EXPECT_EQ(window.currentSettings().selectedDelayText(), "0.07");
    EXPECT_FALSE(window.mapInForce());  // no jump made, no map
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
}

// With sound tracks unticked, Play plays the first ticked, the one Fix moves and the subtitles
// follow, corrected and as it is; with every one ticked, the file's own first. The subtitles
// stand before the sound tracks, so that a sound track's stream index is not the player's number
// for it.
TEST_F(Player, PlaysTheFirstTickedSoundTrack) {
    clip = testing::MakeClip("tracks-subtitles-first.mkv",
                             "-i " + testing::ShellQuoted(testing::TrackClip(".mkv").string()) +
                                 " -map 0:0 -map 0:3 -map 0:1 -map 0:2 -c copy");
    window.loadVideoFile(QString::fromStdString(clip.string()));
    ASSERT_TRUE(window.sourceInfo().isLoaded()) << seams.boxTexts().join("\n").toStdString();
    const struct {
        std::vector<int> unticked;
        int played;  // the file's stream index
    } rows[] = {{{}, 2}, {{2}, 3}, {{3}, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.played);
        for (const int number : {2, 3}) {
            auto* tick =
                window.findChild<QCheckBox*>(QStringLiteral("soundTrack%1Check").arg(number));
            ASSERT_NE(tick, nullptr);
            tick->setChecked(std::find(row.unticked.begin(), row.unticked.end(), number) ==
                             row.unticked.end());
        }
        const bool shown = withPlayer([&](PlayerWindow& player) {
            MediaPlayer& playing = *player.player();
            EXPECT_TRUE(QTest::qWaitFor([&] { return playing.soundStream().has_value(); }, 5000));
            EXPECT_EQ(playing.soundStream(), row.played);
            // The file as it is: the same track, uncorrected.
            player.compare();
            EXPECT_FALSE(QTest::qWaitFor(
                [&] { return playing.soundStream().value_or(row.played) != row.played; }, 1000));
            EXPECT_EQ(playing.soundStream(), row.played);
        });
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
}

// Enter, on the main keys and on the number pad, is "Use this setting", the default button.
TEST_F(Player, EnterUsesThisSetting) {
    loadClip();
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        ui.delayAudioEdit->setText("0.00");
        withPlayer([enter](PlayerWindow& player) {
            EXPECT_TRUE(player.useButton->isDefault());
            QTest::keyClick(&player, Qt::Key_Up);
            QTest::keyClick(&player, enter);
            EXPECT_FALSE(player.isVisible());
        });
        EXPECT_EQ(ui.delayAudioEdit->text(), "0.10") << enter;
    }
}

TEST_F(Player, SpacePausesThenFramesStepAndLeftJumpsBack) {
    loadClip();
    withPlayer([](PlayerWindow& player) {
        MediaPlayer& engine = *player.player();
        EXPECT_FALSE(player.frameForwardButton->isEnabled());
        QTest::keyClick(&player, Qt::Key_Space);
        EXPECT_TRUE(engine.paused());
        QTest::qWait(100);
        EXPECT_EQ(player.pauseButton->text(), "Play");
        EXPECT_TRUE(player.frameForwardButton->isEnabled());
        const double paused = engine.position().value_or(0);
        QTest::keyClick(&player, Qt::Key_Period);
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine.position().value_or(0) > paused; }));
        EXPECT_NEAR(engine.position().value_or(0) - paused, 0.04, 0.001);  // one frame at 25 fps
        QTest::keyClick(&player, Qt::Key_Left);
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine.position().value_or(0) < paused; }));
        EXPECT_NEAR(engine.position().value_or(0), std::max(0.0, paused + 0.04 - 5), 0.05);
        QTest::keyClick(&player, Qt::Key_Space);
        EXPECT_FALSE(engine.paused());
    });
}

// Without a sound output the window says so, so that nobody nudges a delay they cannot hear.
TEST_F(Player, SaysWhenNoSoundOutputPlaysTheSound) {
    loadClip();
    const struct {
        const char* what;
        std::vector<PlayerOption> outputs;
        bool warned;
    } rows[] = {
        {"a sound output", {{"ao", "null"}}, false},
        {"no sound device",
         {{"ao", "alsa"}, {"audio-device", "alsa/orvanta-no-such-device"}},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        window.setPlayerOutputs(row.outputs);
        EXPECT_TRUE(withPlayer([&](PlayerWindow& player) {
            QTest::qWait(300);
            EXPECT_EQ(player.noSoundLabel->isVisible(), row.warned);
            EXPECT_EQ(player.noSoundLabel->text(),
                      "No sound output: the sound cannot be heard here.");
        }));
    }
}

// A (or "A/B") switches between the file as it is and as corrected, from the same picture; the
// words under the picture say which plays, and "Use this setting" keeps the correction.
TEST_F(Player, ASwitchesBetweenTheFileAsItIsAndAsCorrected) {
    loadClip();
    const struct {
        int speed;
        int startsPerSwitch;  // only a delay: at once; a new speed: the file opens again
    } rows[] = {{100, 0}, {125, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speed);
        ui.delayAudioEdit->setText("0.40");
        ui.motionSpin->setValue(row.speed);
        withPlayer([&](PlayerWindow& player) {
            MediaPlayer& engine = *player.player();
            QTest::qWait(100);
            EXPECT_EQ(player.versionLabel->text(), "Playing the file as corrected");
            EXPECT_NEAR(engine.soundDelay(), 0.4, 1e-6);
            QTest::keyClick(&player, Qt::Key_A);
            EXPECT_EQ(player.versionLabel->text(), "Playing the file as it is");
            EXPECT_NEAR(engine.soundDelay(), 0, 1e-6);
            EXPECT_EQ(player.correctionLabel->text(), "Sound 0.40 s later than in the file");
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return engine.starts() == 1 + row.startsPerSwitch; }, 5000));
            QTest::qWait(300);
            const QString time = player.timeLabel->text();
            EXPECT_TRUE(time.startsWith("00:00:05.")) << time.toStdString();
            player.compareButton->click();
            EXPECT_EQ(player.versionLabel->text(), "Playing the file as corrected");
            EXPECT_NEAR(engine.soundDelay(), 0.4, 1e-6);
            QTest::keyClick(&player, Qt::Key_A);
            player.useButton->click();
        });
        EXPECT_EQ(ui.delayAudioEdit->text(), "0.40");
        EXPECT_TRUE(ui.delayAudioRadio->isChecked());
    }
}

// Waits until the player's picture has passed `seconds`, on the player's own clock.
bool playsPast(MediaPlayer& engine, double seconds) {
    return QTest::qWaitFor([&] { return engine.position().value_or(0) > seconds; }, 5000);
}

// How far at most the player's picture runs ahead of the wall clock, looked at every few
// milliseconds as it plays from `from` past `to` seconds: each move of the picture against the
// time since it last moved, so that a picture that stood (this process or the player held up by a
// busy machine) and then went on is on its pace. About a frame while it plays at its pace, the
// length of a leap where it leaps. Nothing when it does not get there.
std::optional<double> largestPictureLeap(MediaPlayer& engine, double from, double to) {
    if (!playsPast(engine, from)) {
        return std::nullopt;
    }
    double largest = 0;
    double last = engine.position().value_or(0);
    QElapsedTimer sinceItMoved;
    sinceItMoved.start();
    const bool passed = QTest::qWaitFor(
        [&] {
            const double now = engine.position().value_or(last);
            if (now != last) {
                largest = std::max(largest, now - last - sinceItMoved.restart() / 1000.0);
                last = now;
            }
            return now > to;
        },
        5000);
    return passed ? std::optional(largest) : std::nullopt;
}

// Moves the seek bar as a drag would, to `hundredths` of the source's time.
void seekTo(PlayerWindow& player, int hundredths) {
    player.seekSlider->setPosition(hundredths);
    emit player.seekSlider->changed();
}

// A sync map in force plays: the player's delay is the lateness of the piece that holds the
// picture, after a jump and after a seek back before it, and follows a drift as it plays; A/B
// still plays the file as it is.
TEST_F(Player, PlaysTheMapInForcePieceByPiece) {
    loadClip();
    // 0.4 s late in the file until 6 s, then 0.2 s early and falling 1 % further behind.
    window.setMapInForce(SyncMap{{{0, 0.4}, {6, -0.2, 1}}});
    const bool shown = withPlayer([](PlayerWindow& player) {
        MediaPlayer& engine = *player.player();
        EXPECT_NEAR(engine.soundDelay(), -0.4, 1e-6);
        EXPECT_EQ(player.correctionLabel->text(),
                  "Sound 0.40 s earlier than in the file until 0:06.0");
        EXPECT_EQ(player.jumpsLabel->text(), "1 jump");
        // Crossing the jump moves the sound 0.6 s later and the sound leaps, as in the written
        // file: the picture plays on through it frame by frame, never skipping 0.6 s.
        const std::optional<double> leap = largestPictureLeap(engine, 5.5, 7);
        ASSERT_TRUE(leap.has_value());
        EXPECT_LT(*leap, 0.3);
        // The drift's 1 % is followed within a few milliseconds as it plays.
        const auto expectFollowed = [&engine] {
            const double late = -0.2 + 0.01 * (engine.position().value_or(0) - 6);
            EXPECT_NEAR(engine.soundDelay(), -late, 0.004);
        };
        expectFollowed();
        const double afterJump = engine.soundDelay();
        EXPECT_TRUE(player.correctionLabel->text().endsWith("later than in the file from 0:06.0"))
            << player.correctionLabel->text().toStdString();
        ASSERT_TRUE(playsPast(engine, engine.position().value_or(0) + 1.2));
        expectFollowed();
        EXPECT_LT(engine.soundDelay(), afterJump - 0.01);

        QTest::keyClick(&player, Qt::Key_A);
        EXPECT_EQ(player.versionLabel->text(), "Playing the file as it is");
        EXPECT_NEAR(engine.soundDelay(), 0, 1e-6);
        QTest::qWait(100);
        EXPECT_NEAR(engine.soundDelay(), 0, 1e-6);  // the map is not followed then
        QTest::keyClick(&player, Qt::Key_A);
        EXPECT_NEAR(engine.soundDelay(), afterJump, 0.03);

        seekTo(player, 300);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return player.timeLabel->text().startsWith("00:00:03.") && engine.soundDelay() < 0;
            },
            5000))
            << player.timeLabel->text().toStdString();
        EXPECT_NEAR(engine.soundDelay(), -0.4, 1e-6);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(window.mapInForce()->pieces.size(), 2u);  // closed: the map stays as it was
}

// Where the sound slips, J says it jumps there: the nudges then move only the sound after that
// picture, the sound before it plays as it did, and "Use this setting" puts the map in force.
TEST_F(Player, JumpsHereAndANudgeMakeAMapOfTwoPieces) {
    loadClip();
    ui.delayAudioEdit->setText("0.10");
    double jumpedAt = 0;
    withPlayer([&](PlayerWindow& player) {
        MediaPlayer& engine = *player.player();
        EXPECT_EQ(player.jumpHereButton->text(), "Jumps Here");
        EXPECT_FALSE(player.undoJumpButton->isEnabled());
        EXPECT_EQ(player.jumpsLabel->text(), "");
        QTest::keyClick(&player, Qt::Key_Space);
        QTest::qWait(100);
        jumpedAt = engine.position().value_or(0);
        QTest::keyClick(&player, Qt::Key_J);
        EXPECT_NEAR(engine.soundDelay(), 0.1, 1e-6);  // nothing heard changes yet
        QTest::keyClick(&player, Qt::Key_Up);
        EXPECT_NEAR(engine.soundDelay(), 0.2, 1e-6);
        EXPECT_EQ(player.jumpsLabel->text(), "1 jump");
        EXPECT_TRUE(player.undoJumpButton->isEnabled());
        EXPECT_TRUE(player.correctionLabel->text().startsWith(
            "Sound 0.20 s later than in the file from 0:05."))
            << player.correctionLabel->text().toStdString();

        seekTo(player, 300);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return player.timeLabel->text().startsWith("00:00:03.") &&
                       engine.soundDelay() < 0.15;
            },
            5000))
            << player.timeLabel->text().toStdString();
        EXPECT_NEAR(engine.soundDelay(), 0.1, 1e-6);
        EXPECT_EQ(player.correctionLabel->text(),
                  "Sound 0.10 s later than in the file until " +
                      QString::fromStdString(ClockTimeWords(jumpedAt)));
        player.laterHundredthButton->click();  // the piece before alone
        EXPECT_NEAR(engine.soundDelay(), 0.11, 1e-6);
        seekTo(player, 800);
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine.soundDelay() > 0.15; }, 5000));
        EXPECT_NEAR(engine.soundDelay(), 0.2, 1e-6);
        player.useButton->click();
    });
    ASSERT_TRUE(window.mapInForce());
    const std::vector<SyncPiece>& pieces = window.mapInForce()->pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].from, 0);
    EXPECT_NEAR(pieces[0].soundLate, -0.11, 1e-9);
    EXPECT_NEAR(pieces[1].from, jumpedAt, 0.001);
    EXPECT_LE(pieces[1].from, jumpedAt);
    EXPECT_NEAR(pieces[1].soundLate, -0.2, 1e-9);
    EXPECT_EQ(pieces[1].driftPercent, 0);
    EXPECT_FALSE(ui.delayAudioEdit->isVisible());
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
}

// Taking back the only jump of a map leaves one delay, which "Use this setting" puts into the
// delay controls in place of the map; while a stretch plays there is no jump to make.
TEST_F(Player, AMapWithEveryJumpTakenBackIsADelayAgain) {
    loadClip();
    window.setMapInForce(SyncMap{{{0, 0.4}, {6, -0.2}}});
    withPlayer([](PlayerWindow& player) {
        player.undoJumpButton->click();
        EXPECT_FALSE(player.map());
        EXPECT_EQ(player.correctionLabel->text(), "Sound 0.40 s earlier than in the file");
        EXPECT_EQ(player.jumpsLabel->text(), "");
        EXPECT_FALSE(player.undoJumpButton->isEnabled());
        ASSERT_TRUE(playsPast(*player.player(), 6.2));
        EXPECT_NEAR(player.player()->soundDelay(), -0.4, 1e-6);
        player.useButton->click();
    });
    EXPECT_FALSE(window.mapInForce());
    EXPECT_TRUE(ui.delayVideoRadio->isChecked());
    EXPECT_EQ(ui.delayVideoEdit->text(), "0.40");

    ui.motionSpin->setValue(125);
    withPlayer([](PlayerWindow& player) {
        EXPECT_FALSE(player.jumpHereButton->isEnabled());
        QTest::keyClick(&player, Qt::Key_J);
        EXPECT_FALSE(player.map());
        EXPECT_EQ(player.jumpsLabel->text(), "");
    });
}

// A seek bar under the picture spans the source's time, with its length beside the time.
TEST_F(Player, TheSeekBarMovesThroughTheSourcesTime) {
    loadClip();
    for (const int speed : {100, 125}) {
        SCOPED_TRACE(speed);
        ui.motionSpin->setValue(speed);
        withPlayer([&](PlayerWindow& player) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !player.lengthLabel->text().isEmpty(); }));
            EXPECT_EQ(player.lengthLabel->text(), "/ 00:00:10.00");
            EXPECT_EQ(player.seekSlider->maximum(), 1000);
            EXPECT_GT(player.seekSlider->y(), player.picture->geometry().bottom());
            EXPECT_LT(player.seekSlider->y(), player.timeLabel->y());
            // The player reports where it opened (the main window's 5 s) once it plays there.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return std::abs(player.seekSlider->value() - 500) <= 50; }, 5000))
                << player.seekSlider->value();
            player.seekSlider->setPosition(800);
            emit player.seekSlider->changed();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return player.timeLabel->text().startsWith("00:00:08."); }, 5000))
                << player.timeLabel->text().toStdString();
            EXPECT_NEAR(player.seekSlider->value(), 800, 50);
            // At the end the time stays there, also while a sound longer than the sped-up
            // picture plays on.
            player.seekSlider->setPosition(990);
            emit player.seekSlider->changed();
            QTest::qWait(1000);
            EXPECT_EQ(player.timeLabel->text(), "00:00:10.00");
        });
    }
}

// The time under the picture is the picture's own: none until the first one is there, never a
// made-up start of the file.
TEST_F(Player, ShowsNoTimeBeforeThePictureIsThere) {
    loadClip();
    PlayerWindow player(&window, nullSound);
    player.play(window.sourceInfo().fileName, 5, window.currentSettings());
    EXPECT_EQ(player.timeLabel->text(), "");
    EXPECT_EQ(player.player()->position(), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.picture->hasPicture(); }, 10'000));
    QTest::qWait(100);
    EXPECT_TRUE(player.timeLabel->text().startsWith("00:00:05."))
        << player.timeLabel->text().toStdString();
    player.reject();
}

TEST_F(Player, ASourceThatCannotBePlayedGivesAClearMessageAndChangesNothing) {
    loadClip();
    ui.delayVideoRadio->setChecked(true);
    ui.delayVideoEdit->setText("0.40");
    std::ofstream(clip, std::ios::trunc) << "no longer a video\n";
    bool closedItself = true;
    QTimer::singleShot(10'000, &window, [&] {
        if (auto* player = window.findChild<PlayerWindow*>()) {
            closedItself = false;
            player->reject();
        }
    });
    ui.playButton->click();
    EXPECT_TRUE(closedItself);
    std::filesystem::remove(clip);
    EXPECT_FALSE(withPlayer([](PlayerWindow&) {}));

    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_TRUE(seams.boxes[0].text.startsWith("The player cannot play this file: "))
        << seams.boxes[0].text.toStdString();
    EXPECT_EQ(seams.boxes[1].text,
              "Can not locate the source file: " + QString::fromStdString(clip.string()));
    for (const BoxRequest& box : seams.boxes) {
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_EQ(box.owner, &window);
    }
    EXPECT_TRUE(ui.delayVideoRadio->isChecked());
    EXPECT_EQ(ui.delayVideoEdit->text(), "0.40");
    EXPECT_TRUE(window.sourceInfo().isLoaded());
}

}  // namespace
}  // namespace orvanta
