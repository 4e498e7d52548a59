// The correction settings and the two job buttons.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/job_command.h"
#include "job/output_filter.h"
#include "job/safe_output.h"
#include "media/time_code.h"
#include "ui/core_crossing.h"
#include "ui/delay_edit.h"
#include "ui/file_dialog.h"
#include "ui/gauge.h"
#include "ui/message_box.h"
#include "ui/p_main.h"
#include "ui/p_progress.h"
#include "ui/percent_spin.h"
#include "ui/position_slider.h"

namespace orvanta {

// Only the chosen mode's edit takes input. Runs on every toggle of the audio radio, in either
// direction.
void Tmain::selectDelayMode() {
    const bool audio = radio_delayaudio->isChecked();
    edit_delayaudio->setEnabled(audio);
    edit_delayvideo->setEnabled(!audio);
}

CorrectionSettings Tmain::currentSettings() const {
    CorrectionSettings settings;
    settings.delayMode =
        radio_delayaudio->isChecked() ? DelayMode::DelayAudio : DelayMode::DelayVideo;
    // Both delay texts are copied whatever the mode. delayMode says which one counts.
    settings.audioDelayText = edit_delayaudio->text().toStdString();
    settings.videoDelayText = edit_delayvideo->text().toStdString();
    settings.tempoPercent = spin_tempo->percent();
    settings.motionPercent = spin_motion->percent();
    settings.copyVideo = check_copyvideo->isChecked();
    return settings;
}

void Tmain::showError(const QString& text) {
    // Fills BoxRequest in member order (owner, text, title, icon, buttons) and leaves the rest
    // empty.
    ShowBox({this, text, QStringLiteral("Error"), BoxIcon::Error, BoxButtons::Ok});
}

void Tmain::setDelay(const CorrectionSettings& settings) {
    const bool soundDelayed = settings.delayMode == DelayMode::DelayAudio;
    (soundDelayed ? radio_delayaudio : radio_delayvideo)->setChecked(true);
    (soundDelayed ? edit_delayaudio : edit_delayvideo)
        ->setText(QString::fromStdString(settings.selectedDelayText()));
}

bool Tmain::sourceIsThere() {
    if (!sourceInfo.isLoaded()) {
        showError(QStringLiteral("Please load file at first!"));
        return false;
    }
    // fileName holds path bytes and is turned into a QString for QFileInfo and for the message.
    if (const QString source = FromPathBytes(sourceInfo.fileName); !QFileInfo::exists(source)) {
        showError(QStringLiteral("Can not locate the source file: ") + source);
        return false;
    }
    return true;
}

// Steps, in order: check the source, ask for the target, check its name and that it is not the
// source, confirm an overwrite, create the safe output, prepare the job and run it. Each early
// return leaves JobCommandLine and CompletionNotice as they were.
void Tmain::btn_fixClick() {
    if (!sourceIsThere()) {
        return;
    }
    const OutputFilter filter = BuildOutputFilter(sourceInfo.fileName);
    const std::optional<QStringList> chosen =
        AskForFiles({FileDialogRequest::Kind::Save,
                     this,
                     QString::fromStdString(filter.filter),
                     QString::fromStdString(filter.defaultExtension),
                     {},
                     {}});
    // A cancelled dialog or an empty list ends here. Only the first name chosen is used.
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    const QString target = chosen->first();
    const std::string targetBytes = ToPathBytes(target);
    if (const std::string problem = OutputNameProblem(targetBytes); !problem.empty()) {
        showError(FromEncoderText(problem));
        return;
    }
    if (IsSameFile(sourceInfo.fileName, targetBytes)) {
        showError(QStringLiteral("The target file name is as same as source file"));
        return;
    }
    // Only No stops the job. ShowBox also answers No for a YesNo box that is closed by other
    // means.
    if (QFileInfo::exists(target) &&
        ShowBox({this, target + QStringLiteral(" already exists.\nDo you want to replace it?"),
                 QStringLiteral("Confirm"), BoxIcon::Question, BoxButtons::YesNo}) ==
            BoxAnswer::No) {
        return;
    }
    std::optional<SafeOutput> output = SafeOutput::Create(targetBytes);
    if (!output) {
        showError(QStringLiteral("Can not write into the folder of ") + target);
        return;
    }
    // An unexpected error here reaches the handler's guard; the temporary file goes with it.
    const std::optional<std::string> testFixStart =
        TestFixMode ? std::optional(SecondsToTimeCode(slider->value() / 100.0)) : std::nullopt;
    JobRequest request =
        PrepareJob(currentSettings(), sourceInfo, testFixStart, std::move(*output), EncoderPath());
    // Kept before the request is moved into runJob.
    JobCommandLine = request.commandLine;

    progress_->Label1->clear();
    progress_->Gauge1->setProgress(0);
    // Reset before each run, so a cancel from an earlier job does not carry over.
    CancelRequested = false;
    const JobResult result = progress_->runJob(std::move(request), CancelRequested);
    // Only a success stores the notice and starts the timer. Any other verdict shows nothing here.
    if (result.verdict == JobVerdict::Succeeded) {
        CompletionNotice = FromEncoderText(result.notice);
        Timer_endmsg->start();
    }
}

void Tmain::Button1Click() {
    TestFixMode = true;
    // The guard clears TestFixMode however btn_fixClick leaves, by return or by exception, so a
    // later Fix runs on the whole file.
    const auto clear = qScopeGuard([this] { TestFixMode = false; });
    btn_fixClick();
}

void Tmain::Timer_endmsgTimer() {
    Timer_endmsg->stop();
    QString text = QStringLiteral("The process completed successfully!");
    if (!CompletionNotice.isEmpty()) {
        text += QLatin1Char('\n') + CompletionNotice;
    }
    // The empty title stays empty because ShowBox puts a space in its place. A success still
    // carries the Warning icon.
    ShowBox({this, text, QString(), BoxIcon::Warning, BoxButtons::Ok});
}

}  // namespace orvanta
