// The main window's "Play": the player with the correction applied, and what it finds.
#include "ui/core_crossing.h"
#include "ui/message_box.h"
#include "ui/p_main.h"
#include "ui/p_player.h"
#include "ui/position_slider.h"

namespace orvanta {

void Tmain::btn_playClick() {
    if (!sourceIsThere()) {
        return;
    }
    std::optional<Tplayer> player;
    try {
        player.emplace(this, PlayerOutputs);
        player->play(sourceInfo.fileName, slider->value() / 100.0, currentSettings());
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
