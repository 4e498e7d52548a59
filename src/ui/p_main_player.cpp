// The main window's "Play": the player with the correction applied, and what it finds.
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/core_crossing.h"
#include "ui/delay_edit.h"
#include "ui/message_box.h"
#include "ui/p_main.h"
#include "ui/p_player.h"
#include "ui/position_slider.h"

namespace orvanta {

void Tmain::btn_playClick() {
    const QString source = FromPathBytes(MediaInfo.FileName);
    if (!MediaInfo.isLoaded()) {
        showError(QStringLiteral("Please load file at first!"));
        return;
    }
    if (!QFileInfo::exists(source)) {
        showError(QStringLiteral("Can not locate the source file: ") + source);
        return;
    }
    std::optional<Tplayer> player;
    try {
        player.emplace(this, PlayerOutputs);
        player->play(MediaInfo.FileName, slider->value() / 100.0, currentSettings());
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
    const CorrectionSettings& found = player->settings();
    const bool soundDelayed = found.delayMode == DelayMode::DelayAudio;
    (soundDelayed ? radio_delayaudio : radio_delayvideo)->setChecked(true);
    (soundDelayed ? edit_delayaudio : edit_delayvideo)
        ->setText(QString::fromStdString(found.selectedDelayText()));
}

}  // namespace orvanta
