// A sync map in the main window, with the real ffmpeg: measured against a copy by Suggest, drawn
// and told, taken with "Use it", written by Fix piece by piece, and cleared.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/main_window_controls.h"
#include "support/map_corpus.h"
#include "support/offset_corpus.h"
#include "support/placement_error.h"
#include "support/recording_corpus.h"
#include "support/window_seams.h"
#include "ui/main_window.h"
#include "ui/percent_spin.h"
#include "ui/progress_dialog.h"
#include "ui/sync_map_plot.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr double kSeconds = 60;
constexpr int kRate = 8000;

class SyncMapWindow : public ::testing::Test {
protected:
    SyncMapWindow() : progress(&window) {
        folder.useRealEncoder();
        window.setProgressDialog(&progress);
    }

    void load(const fs::path& video) {
        window.loadVideoFile(QString::fromStdString(video.string()));
        ASSERT_TRUE(window.sourceInfo().isLoaded());
    }

    // Suggest against the copy; the result box answered `use`.
    void suggestAgainstCopy(BoxAnswer use) {
        seams.answerBox(BoxAnswer::No);  // against a copy
        seams.answerDialog(QStringList{QString::fromStdString(copy.string())});
        seams.answerBox(use);
        ui.suggestButton->click();
    }

    QFrame* mapPanel() const { return window.findChild<QFrame*>(QStringLiteral("mapPanel")); }

    EncoderFolder folder;
    WindowSeams seams;
    MainWindow window;
    MainWindowControls ui{window};
    ProgressDialog progress;
    // Late by 0.3 s, 0.5 s of sound lost at 20 s, 0.8 s of other sound left in at 40 s.
    const SyncMap truth{{{0, 0.3}, {20, -0.2}, {40, 0.6}}};
    // Silent from 80 to 96 s, after the video and the other sound put in: in a silence no jump
    // can be placed.
    const fs::path clean = CleanSound("window-map-clean.wav", 17, 200);
    const fs::path source = VideoOutOfStepBy(clean, truth, kSeconds, "window-map-source.mp4");
    const fs::path copy =
        DegradedCopy(VideoOutOfStepBy(clean, {{{0, 0}}}, kSeconds, "window-map-master.mp4"),
                     "window-map-copy.mp4");
};

TEST_F(SyncMapWindow, UseItPutsTheMapInForceAndFixWritesIt) {
    load(source);
    EXPECT_FALSE(mapPanel()->isVisible());
    std::unique_ptr<QWidget> drawn;
    seams.onBox = [&](const BoxRequest& box) {
        if (box.makeDetail) {
            drawn.reset(box.makeDetail());
        }
    };
    suggestAgainstCopy(BoxAnswer::Yes);
    ASSERT_EQ(seams.boxes.size(), 2u) << seams.boxTexts().join("\n").toStdString();
    const BoxRequest& result = seams.boxes[1];
    EXPECT_TRUE(result.text.startsWith("The sound jumps 2 times: 0.30 s late until 0:2"))
        << result.text.toStdString();
    EXPECT_EQ(result.yesText, "Use it");
    // The map drawn is the one measured: three pieces, and a dot for most windows.
    auto* plot = dynamic_cast<SyncMapPlot*>(drawn.get());
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->map().pieces.size(), 3u);
    EXPECT_GT(plot->map().dots.size(), 10u);

    ASSERT_TRUE(window.mapInForce());
    ASSERT_EQ(window.mapInForce()->pieces.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(window.mapInForce()->pieces[i].soundLate, truth.pieces[i].soundLate, 0.04);
        // Within half a second, where the written sound may be out of step.
        EXPECT_NEAR(window.mapInForce()->pieces[i].from, truth.pieces[i].from, 0.5);
    }
    // The panel stands over the delay row, which the map replaces; the stretches rest.
    window.show();
    EXPECT_TRUE(mapPanel()->isVisible());
    EXPECT_TRUE(
        window.findChild<QLabel*>(QStringLiteral("mapLabel"))->text().contains("jumps 2 times"));
    EXPECT_FALSE(ui.delayAudioRadio->isVisible());
    EXPECT_FALSE(ui.tempoSpin->isEnabled());

    // The one-minute test from the slider writes the map from there: to the end of this video.
    seams.boxes.clear();
    const fs::path test = folder.root() / "window-map-test.mkv";
    seams.answerDialog(QStringList{QString::fromStdString(test.string())});
    ui.slider->setValue(1500);
    ui.testFixButton->click();
    static_cast<void>(QTest::qWaitFor([this] { return !seams.boxTexts().isEmpty(); }, 1000));
    ASSERT_TRUE(fs::exists(test)) << seams.boxTexts().join("\n").toStdString();
    const std::vector<float> tested = DecodedSound(test, kRate);
    const std::vector<float> truthSound = DecodedSound(clean, kRate);
    EXPECT_NEAR(static_cast<double>(tested.size()) / kRate, kSeconds - 15, 0.05);
    for (const double at : {1.0, 7.0, 15.0, 27.0, 37.0}) {
        EXPECT_NEAR(PlacementError(tested, truthSound, kRate, 15, 1, at), 0, 0.02)
            << "test at " << at << " s";
    }

    // Fix writes the map: each piece in step, away from the jumps.
    seams.boxes.clear();
    const fs::path output = folder.root() / "window-map-fixed.mkv";
    seams.answerDialog(QStringList{QString::fromStdString(output.string())});
    ui.fixButton->click();
    static_cast<void>(QTest::qWaitFor([this] { return !seams.boxTexts().isEmpty(); }, 1000));
    ASSERT_TRUE(fs::exists(output)) << seams.boxTexts().join("\n").toStdString();
    const std::vector<float> corrected = DecodedSound(output, kRate);
    for (const double at : {2.0, 10.0, 22.0, 30.0, 42.0, 52.0}) {
        // Within a frame: the map is measured, not given.
        EXPECT_NEAR(PlacementError(corrected, truthSound, kRate, 0, 1, at), 0, 0.02)
            << "at " << at << " s";
    }

    // Clear Map gives the delay row back.
    window.findChild<QPushButton*>(QStringLiteral("clearMapButton"))->click();
    EXPECT_FALSE(window.mapInForce());
    EXPECT_FALSE(mapPanel()->isVisible());
    EXPECT_TRUE(ui.delayAudioRadio->isVisible());
    EXPECT_TRUE(ui.tempoSpin->isEnabled());
}

TEST_F(SyncMapWindow, CloseLeavesNoMapAndLoadingAnotherVideoClearsOne) {
    load(source);
    suggestAgainstCopy(BoxAnswer::No);
    EXPECT_FALSE(window.mapInForce());
    window.setMapInForce(truth);
    load(copy);
    EXPECT_FALSE(window.mapInForce());
}

}  // namespace
}  // namespace orvanta
