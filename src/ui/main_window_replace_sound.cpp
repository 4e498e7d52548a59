// The main window's " Sound " menu: the video's sound replaced by a separate recording of the
// same moments, lined up and held in step, and saved as every job is.
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>

#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/job_checks.h"
#include "job/job_messages.h"
#include "job/output_filter.h"
#include "job/safe_output.h"
#include "job/sound_replacement.h"
#include "measure/alignment_words.h"
#include "measure/recording_measurement.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "ui/core_crossing.h"
#include "ui/file_dialog.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/progress_dialog.h"
#include "ui/sound_file_filter.h"

namespace orvanta {

namespace {

// Titles the progress dialog and every box this menu item shows.
const QString kTitle = QStringLiteral("Replace the Sound");

}  // namespace

// Each step here returns early on a cancel or a refusal, so nothing is written until runJob at the
// end.
void MainWindow::onReplaceSoundClicked() {
    if (!sourceIsThere()) {
        return;
    }
    // chooseAndProbe returns std::nullopt when the file dialog or the probe is cancelled, or when
    // probing fails, and in that last case it has already shown the error.
    const std::optional<MediaInfo> chosen = chooseAndProbe(
        SoundFileFilter(), QStringLiteral("Choose the recording whose sound the video is to have"));
    if (!chosen) {
        return;
    }
    const MediaInfo& recording = *chosen;
    const std::string& recordingPath = recording.fileName;
    if (!recording.hasAudio) {
        showError(FromEncoderText(RecordingHasNoSoundMessage(recordingPath)));
        return;
    }

    QProgressDialog progress(QStringLiteral("Lining the recording up with the video's sound..."),
                             QStringLiteral("Cancel"), 0, 100, this);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // Measuring runs over the longer of the two durations, an unreadable one counting as 0: a 600
    // s video and a 630 s recording give 630.
    const double total = std::max(ReadTimeCode(sourceInfo_.duration).value_or(0.0),
                                  ReadTimeCode(recording.duration).value_or(0.0));
    // Each progress reading's gauge goes straight into the 0 to 100 dialog, and the cancel lambda
    // polls its Cancel button.
    const RecordingMeasurement measurement = MeasureRecording(
        sourceInfo_, recordingPath, total, EncoderPath(),
        [&progress](const JobProgress& reading) { progress.setValue(reading.gauge); },
        [&progress] { return progress.wasCanceled(); }, PumpEvents);
    // The dialog is closed before any box that follows.
    progress.reset();
    if (measurement.verdict == JobVerdict::Cancelled) {
        return;
    }
    if (measurement.verdict == JobVerdict::Failed) {
        showError(
            FromEncoderText(JobFailureMessage(sourceInfo_.fileName, measurement.failureText)));
        return;
    }
    const SoundAlignment& alignment = measurement.alignment;
    const QString words = FromEncoderText(AlignmentWords(alignment));
    // When no alignment is found, the words say so and only OK is offered.
    if (!alignment.found) {
        ShowBox({this, words, kTitle, BoxIcon::Warning, BoxButtons::Ok});
        return;
    }
    // Yes saves with the recording's sound, No saves keeping the camera's sound as well, and
    // Cancel ends; "Play..." appears only when the player is in this build.
    BoxRequest question{this, words + QStringLiteral("\n\nSave the video with this sound?"), kTitle,
                        BoxIcon::Question, BoxButtons::YesNoCancel};
    question.yesText = QStringLiteral("Save...");
    question.noText = QStringLiteral("Save, Keeping the Camera's Sound...");
    if (PlayerInThisBuild()) {
        question.otherText = QStringLiteral("Play...");
    }
    // The drift is stored multiplied by 100, so 0.002 becomes 0.2; keepOriginalSound stays false
    // until the answer is known, and an unreadable recording duration counts as 0.
    SoundReplacement replacement{recordingPath, alignment.offset, alignment.drift * 100, false,
                                 ReadTimeCode(recording.duration).value_or(0.0)};
    BoxAnswer answer = ShowBox(question);
    // Heard first as often as the user likes, then asked again.
    for (; answer == BoxAnswer::Other; answer = ShowBox(question)) {
        playWithRecording(replacement);
    }
    if (answer == BoxAnswer::Cancel) {
        return;
    }
    // Only a No answer keeps the camera's sound.
    replacement.keepOriginalSound = answer == BoxAnswer::No;

    const OutputFilter filter = BuildOutputFilter(sourceInfo_.fileName);
    const std::optional<QStringList> saved = AskForFiles({FileDialogRequest::Kind::Save,
                                                          this,
                                                          FromEncoderText(filter.filter),
                                                          FromEncoderText(filter.defaultExtension),
                                                          {},
                                                          {}});
    // An empty list of files counts as a cancel.
    if (!saved || saved->isEmpty()) {
        return;
    }
    const QString target = saved->first();
    const std::string targetBytes = ToPathBytes(target);
    JobFacts facts;
    facts.outputName = targetBytes;
    // The target may be neither the loaded video nor the recording: both are read while the job
    // writes.
    facts.outputIsSource =
        IsSameFile(sourceInfo_.fileName, targetBytes) || IsSameFile(recordingPath, targetBytes);
    if (const std::optional<JobRefusal> refusal = CheckBeforeJob(facts)) {
        showError(FromEncoderText(refusal->message));
        return;
    }
    // An existing file is replaced only when the user confirms it; No ends here.
    if (QFileInfo::exists(target) &&
        ShowBox({this, target + QStringLiteral(" already exists.\nDo you want to replace it?"),
                 QStringLiteral("Confirm"), BoxIcon::Question, BoxButtons::YesNo}) ==
            BoxAnswer::No) {
        return;
    }
    std::optional<SafeOutput> output = SafeOutput::Create(targetBytes);
    if (!output) {
        showError(FromEncoderText(CannotWriteMessage(targetBytes)));
        return;
    }
    // measurement.pictureSpan is used only after the Cancelled and Failed verdicts have returned.
    JobRequest request = PrepareSoundReplacement(replacement, sourceInfo_, *measurement.pictureSpan,
                                                 std::move(*output), EncoderPath());
    runJob(std::move(request));
}

}  // namespace orvanta
