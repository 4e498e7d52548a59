// The main window's "Suggest...": the correction measured from the video, or against a copy of
// it that is in step, and put into the controls when the user takes it.
#include <QProgressDialog>
#include <QPushButton>
#include <cmath>

#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "job/job_messages.h"
#include "job/track_ticks.h"
#include "measure/suggest_correction.h"
#include "media/video_extensions.h"
#include "text/number_text.h"
#include "ui/core_crossing.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/percent_spin.h"
#include "ui/sync_map_plot.h"

namespace orvanta {

namespace {

// Titles the progress dialog and every box this button shows.
const QString kTitle = QStringLiteral("Suggest");

}  // namespace

// The user chooses how to measure, measuring runs, and the result is told; the controls change
// only when the user takes it or clears a held correction.
void MainWindow::onSuggestClicked() {
    if (!sourceIsThere()) {
        return;
    }
    // Yes measures this video alone, No measures it against a copy, and Cancel ends.
    BoxRequest question{this,
                        QStringLiteral("From this video alone, or against a copy that is in step?"),
                        kTitle, BoxIcon::Question, BoxButtons::YesNoCancel};
    question.yesText = QStringLiteral("This video alone");
    question.noText = QStringLiteral("Against a copy...");
    const BoxAnswer way = ShowBox(question);
    if (way == BoxAnswer::Cancel) {
        return;
    }
    std::optional<MediaInfo> copy;
    if (way == BoxAnswer::No) {
        // No copy, whether the choice was cancelled or the probe failed, ends the whole Suggest.
        copy = chooseAndProbe(FromEncoderText(OpenDialogFilter()),
                              QStringLiteral("Choose a copy of this video whose sound is in step"));
        if (!copy) {
            return;
        }
    }

    // The sound track Play plays: the first ticked, as `orvanta-cli suggest --track` measures it.
    MediaInfo measured = sourceInfo_;
    // With no track ticked, measuredSoundTrack keeps the value it had in sourceInfo_.
    if (const std::optional<int> lead = LeadSoundTrack(currentSettings())) {
        measured.measuredSoundTrack = *lead;
    }

    // The label starts at pass 0 of 1, and each reading replaces it with the pass actually
    // running.
    QProgressDialog progress(FromEncoderText(MeasuringPassWords(0, 1)), QStringLiteral("Cancel"), 0,
                             100, this);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    const auto showProgress = [&progress](const SuggestProgress& reading) {
        progress.setLabelText(FromEncoderText(MeasuringPassWords(reading.pass, reading.passes)));
        progress.setValue(reading.reading.gauge);
    };
    const auto cancelled = [&progress] { return progress.wasCanceled(); };
    // Against a copy the offset is measured piece by piece: where it jumps, the map is the answer.
    SuggestOutcome outcome;
    MapSuggestion map;
    // The map outcome is folded into a SuggestOutcome so that both ways share the checks below;
    // measuring this video alone leaves map without pieces.
    if (copy) {
        MapOutcome against = SuggestMapCorrection(measured, *copy, EncoderPath(), showProgress,
                                                  cancelled, PumpEvents);
        outcome = {against.verdict, against.failureText, against.failedFile,
                   against.map.suggestion};
        map = std::move(against.map);
    } else {
        outcome = SuggestCorrection(measured, std::nullopt, EncoderPath(), showProgress, cancelled,
                                    PumpEvents);
    }
    progress.reset();
    if (outcome.verdict == JobVerdict::Cancelled) {
        return;
    }
    if (outcome.verdict == JobVerdict::Failed) {
        showError(FromEncoderText(JobFailureMessage(outcome.failedFile, outcome.failureText)));
        return;
    }
    const Suggestion& suggestion = outcome.suggestion;
    // A map is offered only when there are at least two pieces; a single piece is taken as one
    // plain correction below.
    if (suggestion.found && map.pieces.size() > 1) {
        offerMap(map);
        return;
    }
    QString text = FromEncoderText(SuggestionWords(suggestion));
    if (!suggestion.found) {
        ShowBox({this, text, kTitle, BoxIcon::Warning, BoxButtons::Ok});
        return;
    }
    // When nothing needs fixing, the user is only told, unless the window still holds a
    // correction.
    if (NothingToFix(suggestion)) {
        // A correction still held from an earlier video would put this one out of step.
        const std::string held = HeldCorrectionText(currentSettings());
        if (held.empty()) {
            ShowBox({this, text, kTitle, BoxIcon::None, BoxButtons::Ok});
            return;
        }
        BoxRequest clear{this,
                         text + QStringLiteral("\nThe window still holds ") +
                             FromEncoderText(held) +
                             QStringLiteral(", which Fix would write into it. Clear it?"),
                         kTitle, BoxIcon::Question, BoxButtons::YesNo};
        clear.yesText = QStringLiteral("Clear It");
        clear.noText = QStringLiteral("Keep It");
        if (ShowBox(clear) == BoxAnswer::Yes) {
            // Clearing keeps the delay mode but resets every other setting to its default, and
            // sets both stretch spins back to 100.
            CorrectionSettings none;
            none.delayMode = currentSettings().delayMode;
            setDelay(none);
            tempoSpin->setValue(100);
            motionSpin->setValue(100);
        }
        return;
    }
    // The stretch controls take whole percents: a smaller drift is only told.
    const double tempo = DriftTempoPercent(suggestion.driftPercent);
    // The stretch is used only when the tempo rounds to a whole percent other than 100: 100.4
    // rounds to 100 and is not used, while 100.6 rounds to 101 and is.
    const bool stretch = std::abs(std::round(tempo) - 100) >= 1;
    // When a drift too small for the spins remains, the exact tempo the command line would take is
    // added to the words.
    if (!stretch && HasDrift(suggestion)) {
        text += QStringLiteral(
                    ".\nThe stretch controls take whole percents; orvanta-cli fix takes "
                    "--tempo ") +
                FromEncoderText(
                    WriteDecimal(SettingsForSuggestion(suggestion, true, false).tempoPercent)) +
                QStringLiteral(" for this drift");
    }
    BoxRequest result{this, text + QLatin1Char('.'), kTitle, BoxIcon::Question, BoxButtons::YesNo};
    result.yesText = QStringLiteral("Use it");
    result.noText = QStringLiteral("Close");
    if (ShowBox(result) != BoxAnswer::Yes) {
        return;
    }
    const CorrectionSettings found = SettingsForSuggestion(suggestion, stretch, true);
    setMapInForce(std::nullopt);  // the delay taken is the correction now
    setDelay(found);
    // The tempo spin is set only when the stretch was taken; the motion spin is left as it is.
    if (stretch) {
        tempoSpin->setValue(static_cast<int>(found.tempoPercent));
    }
}

// The user is shown the map's words with a plot of its pieces as the detail, and the map is put in
// force only on "Use it".
void MainWindow::offerMap(const MapSuggestion& map) {
    const SyncMap pieces = MapOfPieces(map.pieces);
    BoxRequest result{this, FromEncoderText(SyncMapWords(pieces)), kTitle, BoxIcon::Question,
                      BoxButtons::YesNo};
    result.yesText = QStringLiteral("Use it");
    result.noText = QStringLiteral("Close");
    // The plot runs to the end of the last piece, or to 0 when there are none.
    const double seconds = map.pieces.empty() ? 0 : map.pieces.back().to;
    // The map and the end are captured by value, so the plot can be built whenever the box asks
    // for its detail.
    result.makeDetail = [map, seconds] { return new SyncMapPlot(map, seconds); };
    if (ShowBox(result) == BoxAnswer::Yes) {
        // Putting the map in force hides the delay controls and disables both stretch spins, as
        // setMapInForce does.
        setMapInForce(pieces);
    }
}

}  // namespace orvanta
