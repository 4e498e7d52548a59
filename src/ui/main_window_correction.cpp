// The correction settings and the two job buttons.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/job_checks.h"
#include "job/job_command.h"
#include "job/job_messages.h"
#include "job/output_filter.h"
#include "job/safe_output.h"
#include "job/track_ticks.h"
#include "media/time_code.h"
#include "ui/core_crossing.h"
#include "ui/delay_edit.h"
#include "ui/file_dialog.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/percent_spin.h"
#include "ui/position_slider.h"
#include "ui/progress_dialog.h"
#include "ui/track_list.h"

namespace orvanta {

// Enables only the edit of the checked mode. It also runs when setDelay checks a radio, since
// either radio toggles Delay Audio.
void MainWindow::selectDelayMode() {
    const bool audio = delayAudioRadio->isChecked();
    delayAudioEdit->setEnabled(audio);
    delayVideoEdit->setEnabled(!audio);
}

CorrectionSettings MainWindow::currentSettings() const {
    CorrectionSettings settings;
    settings.delayMode =
        delayAudioRadio->isChecked() ? DelayMode::DelayAudio : DelayMode::DelayVideo;
    // Both delay texts are taken whatever the mode is. delayMode decides which one counts, as
    // selectedDelayText in setDelay shows.
    settings.audioDelayText = ToCoreText(delayAudioEdit->text());
    settings.videoDelayText = ToCoreText(delayVideoEdit->text());
    settings.tempoPercent = tempoSpin->percent();
    settings.motionPercent = motionSpin->percent();
    settings.copyVideo = copyVideoCheck->isChecked();
    // The track ticks are applied last, to the settings already filled from the other controls.
    ApplyTrackTicks(sourceInfo_, trackList->ticks(), settings);
    return settings;
}

void MainWindow::showError(const QString& text) {
    ShowBox({this, text, QStringLiteral("Error"), BoxIcon::Error, BoxButtons::Ok});
}

void MainWindow::setDelay(const CorrectionSettings& settings) {
    const bool soundDelayed = settings.delayMode == DelayMode::DelayAudio;
    (soundDelayed ? delayAudioRadio : delayVideoRadio)->setChecked(true);
    (soundDelayed ? delayAudioEdit : delayVideoEdit)
        ->setText(FromEncoderText(settings.selectedDelayText()));
}

bool MainWindow::sourceIsThere() {
    JobFacts facts;
    facts.sourceLoaded = sourceInfo_.isLoaded();
    // The file is looked for only when a source is loaded, so an empty fileName is never checked
    // on disk.
    facts.sourceFound =
        sourceInfo_.isLoaded() && QFileInfo::exists(FromPathBytes(sourceInfo_.fileName));
    facts.sourceName = sourceInfo_.fileName;
    const std::optional<JobRefusal> refusal = CheckBeforeJob(facts);
    if (refusal) {
        showError(FromEncoderText(refusal->message));
    }
    return !refusal;
}

std::optional<CommandLine> MainWindow::fix(FixExtent extent) {
    // These checks run before the save dialog, so the user is not asked for an output that would
    // then be refused.
    if (!sourceIsThere() || tracksRefused()) {
        return std::nullopt;
    }
    const OutputFilter filter = BuildOutputFilter(sourceInfo_.fileName);
    const std::optional<QStringList> chosen = AskForFiles({FileDialogRequest::Kind::Save,
                                                           this,
                                                           FromEncoderText(filter.filter),
                                                           FromEncoderText(filter.defaultExtension),
                                                           {},
                                                           {}});
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    const QString target = chosen->first();
    const std::string targetBytes = ToPathBytes(target);
    JobFacts facts;
    facts.outputName = targetBytes;
    facts.outputIsSource = IsSameFile(sourceInfo_.fileName, targetBytes);
    if (const std::optional<JobRefusal> refusal = CheckBeforeJob(facts)) {
        showError(FromEncoderText(refusal->message));
        return std::nullopt;
    }
    const CorrectionSettings settings = currentSettings();
    // When a map is in force, the track-choice check is skipped.
    if (!mapInForce_ &&
        trackChoiceRefused(settings, targetBytes, extent == FixExtent::OneMinuteFromSlider)) {
        return std::nullopt;
    }
    if (QFileInfo::exists(target) &&
        ShowBox({this, target + QStringLiteral(" already exists.\nDo you want to replace it?"),
                 QStringLiteral("Confirm"), BoxIcon::Question, BoxButtons::YesNo}) ==
            BoxAnswer::No) {
        return std::nullopt;
    }
    std::optional<SafeOutput> output = SafeOutput::Create(targetBytes);
    if (!output) {
        showError(FromEncoderText(CannotWriteMessage(targetBytes)));
        return std::nullopt;
    }
    // An unexpected error here reaches the handler's guard; the temporary file goes with it.
    const std::optional<std::string> testFixStart =
        extent == FixExtent::OneMinuteFromSlider
            ? std::optional(SecondsToTimeCode(slider->value() / 100.0))
            : std::nullopt;
    if (mapInForce_) {
        // The map path returns fixByMap's own command line and does not use PrepareJob.
        return fixByMap(std::move(*output), testFixStart);
    }
    JobRequest request =
        PrepareJob(settings, sourceInfo_, testFixStart, std::move(*output), EncoderPath());
    // The command line is copied before the request is moved into runJob.
    std::optional<CommandLine> commandLine = request.commandLine;
    runJob(std::move(request));
    return commandLine;
}

void MainWindow::runJob(JobRequest request) {
    // Only success stores the notice and starts the timer. After a failure or cancellation, both
    // stay as they were.
    const JobResult result = progress_->runJob(std::move(request));
    if (result.verdict == JobVerdict::Succeeded) {
        completionNotice_ = FromEncoderText(result.notice);
        successMessageTimer->start();
    }
}

void MainWindow::showSuccessMessage() {
    // Stopping the timer makes a direct call harmless. A notice, when there is one, becomes the
    // message's second line.
    successMessageTimer->stop();
    QString text = FromEncoderText(kJobSucceededText);
    if (!completionNotice_.isEmpty()) {
        text += QLatin1Char('\n') + completionNotice_;
    }
    ShowBox({this, text, QString(), BoxIcon::Warning, BoxButtons::Ok});
}

}  // namespace orvanta
