// The main window's sync map: taken from Suggest, shown over the delay controls, and written by
// Fix piece by piece.
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>

#include "encoder/encoder_path.h"
#include "job/job_messages.h"
#include "job/mapped_job.h"
#include "measure/map_joins.h"
#include "media/time_code.h"
#include "ui/core_crossing.h"
#include "ui/delay_edit.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/percent_spin.h"

namespace orvanta {

// Passing a map stores it and swaps the delay controls for the map panel; passing std::nullopt
// clears the label and gives the delay radios, the delay edits and both stretch spins back to the
// user.
void MainWindow::setMapInForce(std::optional<SyncMap> map) {
    mapInForce_ = std::move(map);
    const bool inForce = mapInForce_.has_value();
    // With no map the label is emptied; with one it reads "Sync map in force. " followed by the
    // map's own words.
    mapLabel->setText(inForce ? QStringLiteral("Sync map in force. ") +
                                    FromEncoderText(SyncMapWords(*mapInForce_))
                              : QString());
    // The tooltip repeats the label's text, so it is empty too whenever no map is in force.
    mapLabel->setToolTip(mapLabel->text());
    // The map stands in for the delay and both stretches: Fix writes it alone.
    for (QWidget* delay : std::initializer_list<QWidget*>{delayAudioRadio, delayVideoRadio,
                                                          delayAudioEdit, delayVideoEdit}) {
        delay->setVisible(!inForce);
    }
    tempoSpin->setEnabled(!inForce);
    motionSpin->setEnabled(!inForce);
    mapPanel->setVisible(inForce);
    // Raising the panel puts it above its siblings, where the hidden delay controls stood.
    mapPanel->raise();
}

// Precondition: mapInForce_ must hold a map, since it is dereferenced unchecked. Returns the
// command line of the job started, or std::nullopt when the map is refused, measuring is cancelled
// or measuring fails, in which cases no job runs.
std::optional<CommandLine> MainWindow::fixByMap(SafeOutput output,
                                                const std::optional<std::string>& testFixStart) {
    const SyncMap& map = *mapInForce_;
    // The map is checked against the source's duration before any measuring starts; a fault is
    // shown and nothing more happens.
    if (const std::optional<std::string> fault =
            SyncMapFault(map, ReadTimeCode(sourceInfo_.duration))) {
        showError(FromEncoderText(*fault));
        return std::nullopt;
    }
    // A range of 0 to 0 makes the dialog a busy indicator with no percentage, and a minimum
    // duration of 0 shows it at once.
    QProgressDialog finding(QStringLiteral("Finding the quietest moments near the jumps..."),
                            QStringLiteral("Cancel"), 0, 0, this);
    finding.setWindowTitle(QStringLiteral("Fix"));
    finding.setWindowModality(Qt::WindowModal);
    finding.setMinimumDuration(0);
    finding.setValue(0);
    // The cancel lambda lets measuring poll the dialog's Cancel button, and PumpEvents keeps the
    // dialog drawn while it works.
    const MapJoinsOutcome joins = MeasureMapJoins(
        sourceInfo_, map, EncoderPath(), [&finding] { return finding.wasCanceled(); }, PumpEvents);
    // The dialog is closed before any error box, so the two never stand together.
    finding.reset();
    if (joins.verdict == JobVerdict::Cancelled) {
        return std::nullopt;
    }
    if (joins.verdict == JobVerdict::Failed) {
        showError(FromEncoderText(JobFailureMessage(sourceInfo_.fileName, joins.failureText)));
        return std::nullopt;
    }
    // testStart is set only for a test fix; its time code is turned into seconds first.
    MappedCorrection correction{map, joins.joins, currentSettings().copyVideo};
    if (testFixStart) {
        correction.testStart = TimeCodeToSeconds(*testFixStart);
    }
    JobRequest request =
        PrepareMappedJob(correction, sourceInfo_, *joins.span, std::move(output), EncoderPath());
    // The command line is copied out before the request is moved into runJob.
    std::optional<CommandLine> commandLine = request.commandLine;
    runJob(std::move(request));
    return commandLine;
}

}  // namespace orvanta
