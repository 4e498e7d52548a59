// The player on a 720p H.264 clip, with libmpv's timed null sound output:
// - from the press of Play to the first frame painted, against the bare extraction of one still
//   frame at the same place (what the slider's preview costs);
// - from a nudge of 0.1 s to the sound heard that much later against the picture, against the
//   same change made by starting playback again where it stands.
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "encoder/encoder_path.h"
#include "media/time_code.h"
#include "support/bench_support.h"
#include "ui/core_crossing.h"
#include "ui/main_window.h"
#include "ui/player_picture.h"
#include "ui/player_window.h"
#include "ui/position_slider.h"

namespace {

using namespace orvanta;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// How far the sound plays behind the picture now: the median of a few readings, since the
// picture's clock moves in whole frames. Readings while there is no sound yet do not count.
double soundBehind(MediaPlayer& player, int readings = 9) {
    std::vector<double> samples;
    while (static_cast<int>(samples.size()) < readings) {
        const std::optional<double> picture = player.position();
        const std::optional<double> sound = player.soundPosition();
        if (picture && sound && *sound > 0) {
            samples.push_back(*picture - *sound);
        }
        QTest::qWait(5);
    }
    std::nth_element(samples.begin(), samples.begin() + readings / 2, samples.end());
    return samples[readings / 2];
}

// Seconds from `start` until the sound plays `target` behind the picture, within a quarter of a
// nudge, reading every millisecond; nothing when it does not within 2 s.
std::optional<double> untilSoundBehind(MediaPlayer& player, double target,
                                       Clock::time_point start) {
    double behind = 0;
    while (secondsSince(start) < 2) {
        const std::optional<double> picture = player.position();
        const std::optional<double> sound = player.soundPosition();
        behind = picture && sound ? *picture - *sound : 0;
        if (std::abs(behind - target) < 0.025 && sound && *sound > 0) {
            return secondsSince(start);
        }
        QTest::qWait(1);
    }
    std::fprintf(stderr, "the sound plays %.3f s behind the picture, not %.3f s\n", behind, target);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // the playback library starts only with it
    if (!bench::EncoderFolderIsSet()) {
        return 2;
    }
    const std::string clip = bench::MakeBenchClip(
        "/tmp/orvanta-bench-720p.mp4",
        "-f lavfi -i testsrc2=size=1280x720:rate=25:duration=120 -f lavfi -i sine=duration=120 "
        "-c:v libx264 -preset veryfast -g 250 -c:a aac");
    constexpr int kRepeats = 7;

    MainWindow window;
    window.setPlayerOutputs({{"ao", "null"}});
    auto* playButton = window.findChild<QPushButton*>(QStringLiteral("playButton"));
    window.loadVideoFile(FromPathBytes(clip));
    window.findChild<PositionSlider*>(QStringLiteral("slider"))
        ->setPosition(4210);  // 42.1 s: between key frames
    const std::string still = "/tmp/orvanta-bench-still.bmp";

    // The player closes itself once its first frame has been painted.
    const auto playUntilFirstFrame = [&]() {
        bool painted = false;
        QTimer::singleShot(0, &window, [&] {
            auto* player = window.findChild<PlayerWindow*>();
            if (player == nullptr) {
                return;
            }
            QObject::connect(
                player->picture, &PlayerPicture::firstPicturePainted, player,
                [&painted, player] {
                    painted = true;
                    player->reject();
                },
                Qt::QueuedConnection);
            QTimer::singleShot(5000, player, &QDialog::reject);
        });
        playButton->click();
        return painted;
    };
    const bench::Comparison firstFrame =
        bench::CompareAlternating(kRepeats, playUntilFirstFrame, [&] {
            return bench::RunBare({EncoderPath(), "-ss", SecondsToTimeCode(42.1), "-i", clip, "-y",
                                   "-vframes", "1", "-s", "640x360", still}) == 0;
        });
    std::remove(still.c_str());
    bench::PrintRow("Play to the first frame (720p H.264), against one still frame extracted",
                    bench::Format("%.3f s against %.3f s", firstFrame.ours, firstFrame.baseline),
                    "under 0.5 s", firstFrame.ours < 0.5);

    // Nudges alternately later and earlier, so that the delay stays near zero.
    bench::Comparison nudge;
    bool nudgesHeard = false;
    std::string nudgeFailure = "the player did not come up for the nudges";
    QTimer::singleShot(0, &window, [&] {
        auto* player = window.findChild<PlayerWindow*>();
        if (player == nullptr) {
            return;
        }
        // A run that is not heard in time (under load) throws; thrown through Qt's event loop it
        // would leave the player open and the bench waiting for good.
        const auto closePlayer = qScopeGuard([player] { player->reject(); });
        QTest::qWait(1500);  // playing steadily
        bool later = true;
        try {
            nudge = bench::CompareAlternatingTimes(
                kRepeats,
                [&] {
                    MediaPlayer& engine = *player->player();
                    const double target = soundBehind(engine) + (later ? 0.1 : -0.1);
                    const Clock::time_point start = Clock::now();
                    QTest::keyClick(player, later ? Qt::Key_Up : Qt::Key_Down);
                    later = !later;
                    return untilSoundBehind(engine, target, start);
                },
                [&] {
                    MediaPlayer& engine = *player->player();
                    const double step = later ? 0.1 : -0.1;
                    const double target = soundBehind(engine) + step;
                    PlaybackCorrection correction = PlaybackFor(player->settings());
                    correction.soundDelay += step;
                    later = !later;
                    const Clock::time_point start = Clock::now();
                    engine.open(window.sourceInfo().fileName, engine.position().value_or(0),
                                correction);
                    const std::optional<double> heard = untilSoundBehind(engine, target, start);
                    player->nudge(step);  // the window's setting catches up; the sound stays
                    return heard;
                });
            nudgesHeard = true;
        } catch (const std::exception& error) {
            nudgeFailure = std::string("the nudges: ") + error.what();
        }
    });
    playButton->click();
    if (!nudgesHeard) {
        std::fprintf(stderr, "%s\n", nudgeFailure.c_str());
        return 1;
    }
    bench::PrintRow("Nudge of 0.1 s to the sound heard moved, against starting playback again",
                    bench::Format("%.3f s against %.3f s", nudge.ours, nudge.baseline),
                    "under 0.1 s", nudge.ours < 0.1);
    return 0;
}
