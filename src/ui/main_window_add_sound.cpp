// The main window's " Sound " > "Add a Sound Track from Another Version...": another release's
// sound (a dub, a DVD's track, a PAL transfer) found in the video's by what both share, lined up
// piece by piece, and saved as the video's new last sound track as every job is.
#include <QFileInfo>
#include <QInputDialog>
#include <QProgressDialog>

#include "encoder/encoder_path.h"
#include "job/added_sound.h"
#include "job/correction_job.h"
#include "job/job_checks.h"
#include "job/job_messages.h"
#include "job/output_filter.h"
#include "job/safe_output.h"
#include "measure/added_sound_measurement.h"
#include "measure/added_sound_views.h"
#include "measure/added_sound_words.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "media/track_label.h"
#include "playback/playback_rules.h"
#include "ui/added_track_dialog.h"
#include "ui/core_crossing.h"
#include "ui/file_dialog.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/sound_file_filter.h"
#include "ui/sync_map_plot.h"

namespace orvanta {

namespace {

// The title shared by the track choice, the progress dialog and the message boxes of this command.
const QString kTitle = QStringLiteral("Add a Sound Track");

double durationOf(const MediaInfo& info) {
    // Gives 0 when the duration cannot be read, so in a max() below the other file's length wins.
    return ReadTimeCode(info.duration).value_or(0.0);
}

}  // namespace

// Builds the labels and the stream numbers in parallel, in track order, so that a label's index in
// the list is also its number's index.
std::optional<int> MainWindow::chooseOtherSoundTrack(const MediaInfo& other) {
    QStringList labels;
    std::vector<int> numbers;
    for (const MediaTrack& track : other.tracks) {
        if (track.kind == TrackKind::Sound) {
            labels << FromEncoderText(TrackLabel(track));
            numbers.push_back(track.number);
        }
    }
    // With one sound track, or none, no dialog is shown and -1 stands for the only track.
    if (numbers.size() < 2) {
        return -1;
    }
    QInputDialog choice(this);
    choice.setObjectName(QStringLiteral("otherTrackDialog"));
    choice.setWindowTitle(kTitle);
    choice.setLabelText(QStringLiteral("Which of the other version's sound tracks to add?"));
    choice.setComboBoxItems(labels);
    choice.setComboBoxEditable(false);
    choice.setTextValue(labels.first());
    if (choice.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The dialog returns text, and indexOf maps it back to its index. If two tracks have the same
    // label, this always picks the first of them.
    const qsizetype chosen = labels.indexOf(choice.textValue());
    return chosen < 0 ? std::nullopt : std::optional<int>(numbers[chosen]);
}

// The checks run in this order: the source, the chosen file, its sound, and its track. Only then
// come the measurement, the report, the naming, the output checks and the job. Leaving at any step
// writes nothing.
void MainWindow::onAddSoundClicked() {
    if (!sourceIsThere()) {
        return;
    }
    const std::optional<MediaInfo> chosen = chooseAndProbe(
        SoundFileFilter(), QStringLiteral("Choose the other version whose sound to add"));
    if (!chosen) {
        return;
    }
    const MediaInfo& other = *chosen;
    if (!other.hasAudio) {
        showError(QStringLiteral("The other file has no sound: ") + FromPathBytes(other.fileName));
        return;
    }
    const std::optional<int> otherTrack = chooseOtherSoundTrack(other);
    if (!otherTrack) {
        return;
    }

    QProgressDialog progress(QStringLiteral("Finding the video's sound in the other version..."),
                             QStringLiteral("Cancel"), 0, 100, this);
    progress.setObjectName(QStringLiteral("addSoundProgress"));
    progress.setWindowTitle(kTitle);
    // The progress dialog is window-modal and shown at once (minimum duration 0). It runs on a
    // 0-100 scale fed from the measurement's gauge, and its Cancel button is polled through
    // wasCanceled.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    const AddedSoundMeasurement measurement = MeasureAddedSound(
        sourceInfo_, other.fileName, *otherTrack,
        std::max(durationOf(sourceInfo_), durationOf(other)), EncoderPath(),
        [&progress](const JobProgress& reading) { progress.setValue(reading.gauge); },
        [&progress] { return progress.wasCanceled(); }, PumpEvents);
    // The progress dialog is hidden before any message box opens.
    progress.reset();
    if (measurement.verdict == JobVerdict::Cancelled) {
        return;
    }
    if (measurement.verdict == JobVerdict::Failed) {
        showError(
            FromEncoderText(JobFailureMessage(sourceInfo_.fileName, measurement.failureText)));
        return;
    }
    const AddedSoundAlignment& alignment = measurement.alignment;
    // The words are built before the found check, so the same text serves the warning and the
    // question.
    const QString words = FromEncoderText(AddedSoundWords(alignment));
    if (!alignment.found) {
        ShowBox({this, words, kTitle, BoxIcon::Warning, BoxButtons::Ok});
        return;
    }

    BoxRequest question{this, words + QStringLiteral("\n\nAdd this sound as a new track?"), kTitle,
                        BoxIcon::Question, BoxButtons::YesNo};
    question.yesText = QStringLiteral("Add the Track...");
    question.noText = QStringLiteral("Close");
    if (PlayerInThisBuild()) {
        question.otherText = QStringLiteral("Play...");
    }
    if (alignment.pieces.size() > 1) {
        const MapSuggestion drawn = AddedSoundPlotMap(alignment);
        // The plot spans the longer of the video's length and the last piece's end. For 3600 s and
        // 3612.5 s it spans 3612.5 s, so every piece fits.
        const double seconds = std::max(durationOf(sourceInfo_), alignment.pieces.back().to);
        question.makeDetail = [drawn, seconds] { return new SyncMapPlot(drawn, seconds); };
    }
    const QString heard =
        alignment.pieces.size() > 1
            ? QStringLiteral("Playing the other version's sound, lined up by its longest piece")
            : QStringLiteral("Playing the video with the other version's sound");
    BoxAnswer answer = ShowBox(question);
    // Heard first as often as the user likes, then asked again.
    for (; answer == BoxAnswer::Other; answer = ShowBox(question)) {
        playWithOtherSound(AddedSoundAudition(alignment, other.fileName), heard,
                           PlayerSoundTrackIdBeside(sourceInfo_, other, *otherTrack).value_or(0));
    }
    if (answer != BoxAnswer::Yes) {
        return;
    }
    // The language and title entered here go into the AddedSound below.
    AddedTrackDialog naming(this);
    if (naming.exec() != QDialog::Accepted) {
        return;
    }

    const OutputFilter filter = BuildOutputFilter(sourceInfo_.fileName);
    const std::optional<QStringList> saved = AskForFiles({FileDialogRequest::Kind::Save,
                                                          this,
                                                          FromEncoderText(filter.filter),
                                                          FromEncoderText(filter.defaultExtension),
                                                          {},
                                                          {}});
    if (!saved || saved->isEmpty()) {
        return;
    }
    const QString target = saved->first();
    const std::string targetBytes = ToPathBytes(target);
    JobFacts facts;
    facts.outputName = targetBytes;
    // The target may be neither the video nor the other version, because the job reads both.
    facts.outputIsSource =
        IsSameFile(sourceInfo_.fileName, targetBytes) || IsSameFile(other.fileName, targetBytes);
    if (const std::optional<JobRefusal> refusal = CheckBeforeJob(facts)) {
        showError(FromEncoderText(refusal->message));
        return;
    }
    // AddedSoundFault adds checks that only this command makes on the source and the target.
    if (const std::optional<std::string> fault = AddedSoundFault(sourceInfo_, targetBytes)) {
        showError(FromEncoderText(*fault));
        return;
    }
    // The overwrite question comes only after every check has passed, so a refused target is never
    // confirmed first.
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
    const AddedSound added{other.fileName, *otherTrack, AddedSoundMap(alignment.pieces),
                           naming.language(), naming.title()};
    // pictureSpan is read only here, after the verdict was neither Cancelled nor Failed and an
    // alignment was found.
    runJob(PrepareAddedSound(added, sourceInfo_, *measurement.pictureSpan, std::move(*output),
                             EncoderPath()));
}

}  // namespace orvanta
