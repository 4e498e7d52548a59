// The main window's "Play": the player with the correction applied, and what it finds.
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
    std::optional<PlayerWindow> player;
    try {
        player.emplace(this, playerOutputs_);
        player->play(sourceInfo_.fileName, slider->value() / 100.0, currentSettings());
    } catch (const PlayerError& error) {
        showError(QStringLiteral("The player cannot start: ") + FromEncoderText(error.what()));
        return;
    }
    if (player->exec() != QDialog::Accepted) {
        if (!player->failure().isEmpty()) {
            showError(player->failure());
        }
        return;
    }
    setDelay(player->settings());
}

}  // namespace orvanta
