// " Sound " > "Add a Sound Track from Another Version..." in the main window, with the real ffmpeg:
// a video whose sound is the film's music and effects under English speech, and releases of the
// same film under French speech; the boxes and the file dialogs are answered by the test, the
// other dialogs filled in as a user would.
#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "measure/added_sound_alignment.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/main_window_controls.h"
#include "support/placement_error.h"
#include "support/recording_corpus.h"
#include "support/release_corpus.h"
#include "support/track_clip.h"
#include "support/window_seams.h"
#include "ui/added_track_dialog.h"
#include "ui/main_window.h"
#include "ui/player_picture.h"
#include "ui/player_window.h"
#include "ui/progress_dialog.h"
#include "ui/sync_map_plot.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr double kPal = 25 / 24.0;
constexpr int kRate = 48000;
// Within a millisecond, as the terminal's add-sound places the other's sound.
constexpr double kPlacementTolerance = 0.001;
// A piece's line, drawn, within what the waveforms place it to.
constexpr double kLineTolerance = 0.002;
// A join between pieces is placed by second-long windows a tenth of a second apart.
constexpr double kJoinTolerance = 0.2;
// The video's tracks: picture, English, a commentary, subtitles.
constexpr int kVideoTracks = 4;
// Where the PAL release's intro runs 6 s longer than the video's: its first 20 s of the film.
constexpr double kIntroEnd = 20;
constexpr double kLongerBy = 6;

QStringList files(const fs::path& path) {
    return {QString::fromStdString(path.string())};
}

// How late the PAL release's sound comes against the video's at video time t, after its longer
// intro: the release holds the film's t at (kLongerBy + t) / kPal.
double palLateAfterIntro(double t) {
    return (kLongerBy + t) / kPal - t;
}

// Runs `step` on each tick of the event loop until it returns true.
void whenever(QObject* owner, std::function<bool()> step) {
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, step = std::move(step)] {
        if (step()) {
            poll->stop();
        }
    });
    poll->start(10);
}

class AddSoundWindow : public ::testing::Test {
protected:
    AddSoundWindow() : progress(&window) {
        folder.useRealEncoder();
        window.setProgressDialog(&progress);
        window.setPlayerOutputs({{"ao", "null"}});
    }

    static fs::path bed() { return FilmBed(); }
    static fs::path french() { return FrenchDub(); }

    static fs::path video() { return EnglishVideoWithTracks(); }

    // The French PAL release whose intro runs 6 s longer, in a Matroska file whose first sound
    // track is a commentary of other sounds and whose second is the French; FLAC, which starts
    // each where it was made.
    static fs::path palWithLongerIntro() {
        const fs::path release =
            ReleaseOf(french(), "win-as-pal-intro.flac",
                      {{0, kIntroEnd}, {0, kLongerBy, true}, {kIntroEnd, kFilmSeconds}}, kPal);
        return MakeClip("win-as-pal-two-tracks.mkv",
                        "-f lavfi -i sine=frequency=520:sample_rate=48000:duration=121 -i " +
                            ShellQuoted(release.string()) +
                            " -map 0:a -map 1:a -c:a flac -metadata:s:a:0 title=Commentary "
                            "-metadata:s:a:1 language=fre");
    }

    void load(const fs::path& file) {
        window.loadVideoFile(QString::fromStdString(file.string()));
        ASSERT_TRUE(window.sourceInfo().isLoaded()) << seams.boxTexts().join("\n").toStdString();
    }

    // Chooses the menu item; returns once any success message has come.
    void add() {
        ui.addSoundAction->trigger();
        QTest::qWait(20);  // the success message comes just after the dialog has closed
    }

    // Picks the other's sound track numbered `chosen` in the list once it is asked for, and
    // records the list and the track it offered first.
    void pickTrack(int chosen) {
        whenever(&window, [this, chosen] {
            auto* choice = window.findChild<QInputDialog*>("otherTrackDialog");
            if (choice == nullptr || !choice->isVisible()) {
                return false;
            }
            offeredTracks = choice->comboBoxItems();
            offeredFirst = choice->textValue();
            choice->setTextValue(offeredTracks.value(chosen));
            choice->accept();
            return true;
        });
    }

    // Names the new track once asked: first a language the job cannot write, which is refused
    // in the dialog, then `language` and `title`.
    void nameTrack(const QString& language, const QString& title) {
        whenever(&window, [this, language, title] {
            auto* naming = window.findChild<AddedTrackDialog*>();
            if (naming == nullptr || !naming->isVisible()) {
                return false;
            }
            naming->languageEdit->setText(QStringLiteral("fr"));
            naming->saveButton->click();
            refusedLanguage = naming->faultLabel->text();
            stayedOpen = naming->isVisible();
            naming->languageEdit->setText(language);
            naming->titleEdit->setText(title);
            naming->saveButton->click();
            return true;
        });
    }

    EncoderFolder folder;
    WindowSeams seams;
    MainWindow window;
    testing::MainWindowControls ui{window};
    ProgressDialog progress;
    const fs::path output = folder.root() / "with-french.mp4";
    QStringList offeredTracks;
    QString offeredFirst;
    QString refusedLanguage;
    bool stayedOpen = false;
};

TEST_F(AddSoundWindow, FollowsReplaceTheSoundInItsMenuAndWaitsForAVideo) {
    QMenu* sound = window.menuBar()->actions().value(2)->menu();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->actions(), QList<QAction*>({ui.replaceSoundAction, ui.addSoundAction}));
    EXPECT_EQ(ui.addSoundAction->text(), "Add a Sound Track from Another Version...");
    EXPECT_FALSE(ui.addSoundAction->isEnabled());
    add();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.dialogs.empty());
    window.loadVideoFile(QString::fromStdString((folder.root() / "missing.mp4").string()));
    EXPECT_FALSE(ui.addSoundAction->isEnabled());
    load(video());
    EXPECT_TRUE(ui.addSoundAction->isEnabled());
}

// The French track of a PAL release whose intro runs longer: said in words, drawn as two pieces
// where the added track plays them, and written as the video's last track, lined up within a
// millisecond, every track of the video kept packet for packet.
TEST_F(AddSoundWindow, LinesUpAPalReleaseWithALongerIntroAndAddsItsTrack) {
    load(video());
    const fs::path other = palWithLongerIntro();
    seams.answerDialog(files(other));
    pickTrack(1);
    std::unique_ptr<QWidget> drawn;
    seams.onBox = [&](const BoxRequest& box) {
        if (box.makeDetail) {
            drawn.reset(box.makeDetail());
        }
    };
    seams.answerBox(BoxAnswer::Yes);
    nameTrack(QStringLiteral("fre"), QStringLiteral("Français"));
    seams.answerDialog(files(output));
    add();

    EXPECT_EQ(offeredTracks, QStringList({"Sound 0: Commentary · flac, 1 channel",
                                          "Sound 1: fre · flac, 1 channel"}));
    EXPECT_EQ(offeredFirst, offeredTracks.value(0));
    ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
    const QString said = seams.boxes[0].text;
    EXPECT_TRUE(
        said.startsWith("The other sound plays 4.167 % faster than the video's (25 "
                        "frames a second for 24).\nVideo 0.000 s to "))
        << said.toStdString();
    EXPECT_EQ(said.count("\nVideo "), 2) << said.toStdString();  // a line for each piece
    EXPECT_TRUE(said.endsWith(" windows agree.\n\nAdd this sound as a new track?"))
        << said.toStdString();
    EXPECT_EQ(seams.boxes[0].yesText, "Add the Track...");
    EXPECT_EQ(seams.boxes[1].text, "The process completed successfully!");
    EXPECT_EQ(refusedLanguage,
              "fr: give the language as three small letters (ISO 639-2), such "
              "as fre, deu or spa.");
    EXPECT_TRUE(stayedOpen);

    auto* plot = dynamic_cast<SyncMapPlot*>(drawn.get());
    ASSERT_NE(plot, nullptr);
    const std::vector<MeasuredPiece>& pieces = plot->map().pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].soundLate, 0, kLineTolerance);
    EXPECT_NEAR(pieces[1].from, kIntroEnd, kJoinTolerance);
    EXPECT_NEAR(pieces[1].soundLate, palLateAfterIntro(pieces[1].from), kLineTolerance);
    EXPECT_NEAR(pieces[1].driftPercent, (1 / kPal - 1) * 100, 0.001);

    ASSERT_EQ(seams.dialogs.size(), 2u);
    EXPECT_EQ(seams.dialogs[1].kind, FileDialogRequest::Kind::Save);
    for (int stream = 0; stream < kVideoTracks; ++stream) {
        // Compared whole, not printed: a track holds thousands of packets.
        EXPECT_TRUE(StreamPackets(output, stream) == StreamPackets(video(), stream)) << stream;
    }
    EXPECT_EQ(StreamTag(output, kVideoTracks, "language"), "fre");
    EXPECT_EQ(StreamTag(output, kVideoTracks, "handler_name"), "Français");
    const std::vector<float> added = StreamSound(output, kVideoTracks, kRate);
    const std::vector<float> clean = DecodedSound(bed(), kRate);
    for (const double at : {5.0, 15.0, 25.0, 60.0, 115.0}) {
        EXPECT_NEAR(PlacementError(added, clean, kRate, 0, 1, at), 0, kPlacementTolerance) << at;
    }
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

// Another film's sound under the same speech: said plainly, and nothing asked or written after.
TEST_F(AddSoundWindow, AnotherFilmsSoundIsRefusedAndNothingIsWritten) {
    load(video());
    const fs::path otherBed = MusicAndEffects("win-as-other-bed.wav", 8, kFilmSeconds);
    const fs::path unrelated = ReleaseOf(DubbedSound(otherBed, "win-as-other.wav", 34, "kal"),
                                         "win-as-unrelated.m4a", {{0, kFilmSeconds}}, 1);
    seams.answerDialog(files(unrelated));
    add();
    ASSERT_EQ(seams.boxes.size(), 1u) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(seams.boxes[0].text, kOtherLacksSoundText);
    EXPECT_EQ(seams.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(seams.dialogs.size(), 1u);  // no save dialog
    EXPECT_EQ(window.findChild<AddedTrackDialog*>(), nullptr);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(PendingFileIn(folder.root()));
}

// Cancel while the other's sound is measured: the window answers meanwhile, the measuring stops,
// and nothing is said, asked or written after.
TEST_F(AddSoundWindow, CancelWhileMeasuringStopsItAndWritesNothing) {
    load(video());
    const fs::path other = palWithLongerIntro();
    seams.answerDialog(files(other));
    pickTrack(1);
    seams.answerBox(BoxAnswer::No);  // should the measuring end uncancelled: close, add nothing
    int ticksWhileMeasuring = 0;
    whenever(&window, [&] {
        auto* measuring = window.findChild<QProgressDialog*>("addSoundProgress");
        if (measuring == nullptr || !measuring->isVisible()) {
            return false;
        }
        // Some ticks of the window's own timers while the encoder decodes, then Cancel.
        if (++ticksWhileMeasuring < 3) {
            return false;
        }
        measuring->cancel();
        return true;
    });
    add();
    EXPECT_GE(ticksWhileMeasuring, 3);
    EXPECT_TRUE(seams.boxes.empty()) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(seams.dialogs.size(), 1u);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(PendingFileIn(folder.root()));
    EXPECT_TRUE(ui.addSoundAction->isEnabled());
}

// "Play..." beside "Add the Track...": the video plays with the other's sound, A/B switches to
// its own sound track, and the question comes back when the player closes.
TEST_F(AddSoundWindow, PlayLetsTheUserHearTheOtherSoundAgainstTheVideosOwn) {
    load(video());
    const fs::path other = palWithLongerIntro();
    seams.answerDialog(files(other));
    pickTrack(1);
    seams.answerBox(BoxAnswer::Other);
    seams.answerBox(BoxAnswer::No);
    QStringList heard;
    std::vector<std::optional<int>> ownStream;
    std::optional<int> otherStream;
    whenever(&window, [&] {
        auto* player = window.findChild<PlayerWindow*>();
        if (player == nullptr || !player->isVisible() || !player->picture->hasPicture()) {
            return false;
        }
        heard << player->versionLabel->text();
        ownStream.push_back(player->player()->soundStream());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return player->player()->soundFileStream().has_value(); }, 5000));
        otherStream = player->player()->soundFileStream();
        player->compareButton->click();
        heard << player->versionLabel->text();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return player->player()->soundStream().has_value(); }, 5000));
        ownStream.push_back(player->player()->soundStream());
        player->closeButton->click();
        return true;
    });
    add();
    EXPECT_EQ(heard,
              QStringList({"Playing the other version's sound, lined up by its longest piece",
                           "Playing the file as it is"}));
    // The other's sound is a file of its own; the video's own first sound track is stream 1.
    EXPECT_EQ(ownStream, (std::vector<std::optional<int>>{std::nullopt, 1}));
    // The track chosen from the other file plays, its French rather than its commentary.
    EXPECT_EQ(otherStream, 1);
    ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
    EXPECT_EQ(seams.boxes[0].otherText, "Play...");
    EXPECT_EQ(seams.boxes[1].text, seams.boxes[0].text);
    EXPECT_EQ(seams.dialogs.size(), 1u);  // closed: no save dialog
    EXPECT_FALSE(fs::exists(output));
}

}  // namespace
}  // namespace orvanta
