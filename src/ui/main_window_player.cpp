// The main window's "Play": the player with the correction or the sync map applied, and what it
// finds; and the player with a recording as the sound, heard before it replaces the sound.
#include "job/track_ticks.h"
#include "playback/playback_rules.h"
#include "ui/core_crossing.h"
#include "ui/main_window.h"
#include "ui/player_window.h"
#include "ui/position_slider.h"

namespace orvanta {

void MainWindow::onPlayClicked() {
    if (!sourceIsThere()) {
        return;
    }
    const CorrectionSettings settings = currentSettings();
    const double start = slider->value() / 100.0;
    // The first sound track ticked, the one the subtitles follow; the file's default when all are.
    const std::optional<int> lead = LeadSoundTrack(settings);
    const int soundTrackId = lead ? PlayerSoundTrackId(sourceInfo_, *lead).value_or(0) : 0;
    const auto play = [&](PlayerWindow& player) {
        if (mapInForce_) {
            player.play(sourceInfo_.fileName, start, *mapInForce_, soundTrackId);
        } else {
            player.play(sourceInfo_.fileName, start, settings, soundTrackId);
        }
    };
    // Jumps made by ear make a map; without any, the delay found is the correction.
    runPlayer(play, [this](const PlayerWindow& player) {
        if (player.map()) {
            setMapInForce(player.map());
            return;
        }
        if (mapInForce_) {
            setMapInForce(std::nullopt);
        }
        setDelay(player.settings());
    });
}

void MainWindow::playWithRecording(const SoundReplacement& replacement) {
    runPlayer([&](PlayerWindow& player) {
        player.audition(sourceInfo_.fileName, slider->value() / 100.0, replacement);
    });
}

void MainWindow::playWithOtherSound(const SoundReplacement& audition, const QString& heard,
                                    int soundTrackId) {
    runPlayer([&](PlayerWindow& player) {
        player.audition(sourceInfo_.fileName, slider->value() / 100.0, audition, heard,
                        soundTrackId);
    });
}

void MainWindow::runPlayer(const std::function<void(PlayerWindow&)>& start,
                           const std::function<void(const PlayerWindow&)>& use) {
    std::optional<PlayerWindow> player;
    try {
        player.emplace(this, playerOutputs_);
        start(*player);
    } catch (const PlayerError& error) {
        showError(QStringLiteral("The player cannot start: ") + FromEncoderText(error.what()));
        return;
    }
    if (player->exec() == QDialog::Accepted) {
        if (use) {
            use(*player);
        }
        return;
    }
    if (!player->failure().isEmpty()) {
        showError(player->failure());
    }
}

}  // namespace orvanta
