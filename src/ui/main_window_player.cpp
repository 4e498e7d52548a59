// The main window's "Play": the player with the correction applied, and what it finds; and the
// player with a recording as the sound, heard before it replaces the sound.
#include "ui/core_crossing.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/player_window.h"
#include "ui/position_slider.h"

namespace orvanta {

void MainWindow::onPlayClicked() {
    if (!sourceIsThere()) {
        return;
    }
    if (mapInForce_) {
        ShowBox({this,
                 QStringLiteral("Play takes a delay, not a sync map, so far: Clear Map to play "
                                "with the delay controls."),
                 QStringLiteral("Play"), BoxIcon::Warning, BoxButtons::Ok});
        return;
    }
    const CorrectionSettings settings = currentSettings();
    const std::optional<CorrectionSettings> chosen = runPlayer([&](PlayerWindow& player) {
        player.play(sourceInfo_.fileName, slider->value() / 100.0, settings);
    });
    if (chosen) {
        setDelay(*chosen);
    }
}

void MainWindow::playWithRecording(const SoundReplacement& replacement) {
    runPlayer([&](PlayerWindow& player) {
        player.audition(sourceInfo_.fileName, slider->value() / 100.0, replacement);
    });
}

std::optional<CorrectionSettings> MainWindow::runPlayer(
    const std::function<void(PlayerWindow&)>& start) {
    std::optional<PlayerWindow> player;
    try {
        player.emplace(this, playerOutputs_);
        start(*player);
    } catch (const PlayerError& error) {
        showError(QStringLiteral("The player cannot start: ") + FromEncoderText(error.what()));
        return std::nullopt;
    }
    if (player->exec() == QDialog::Accepted) {
        return player->settings();
    }
    if (!player->failure().isEmpty()) {
        showError(player->failure());
    }
    return std::nullopt;
}

}  // namespace orvanta
