// The main window's list of tracks: which sound tracks the correction moves, and where the
// subtitles stay.
#include <QCheckBox>
#include <QPushButton>

#include "job/track_job.h"
#include "job/track_ticks.h"
#include "ui/core_crossing.h"
#include "ui/main_window.h"
#include "ui/track_list.h"

namespace orvanta {

namespace {

// The list stands this far above where the separator over the job buttons stood, under "Copy the
// picture (no re-encode)"; the separator then stands as far under it.
constexpr int kTrackListGap = 4;

}  // namespace

void MainWindow::buildTrackList() {
    trackList = new TrackList(client_);
    trackList->setObjectName(QStringLiteral("trackList"));
    trackList->move(separatorLine->x(), separatorLine->y() - kTrackListGap);
}

void MainWindow::listTracks() {
    trackList->showTracks(sourceInfo_);
    const int height = trackList->isHidden() ? 0 : trackList->height();
    const int change = height - trackListHeight_;
    trackListHeight_ = height;
    for (QWidget* below :
         std::initializer_list<QWidget*>{separatorLine, testFixButton, fixButton}) {
        below->move(below->x(), below->y() + change);
    }
    client_->setFixedHeight(client_->height() + change);
    // In turn after "Copy the picture", before the job buttons.
    QWidget* previous = copyVideoCheck;
    if (!trackList->isHidden()) {
        for (QWidget* next : trackList->tabChain()) {
            setTabOrder(previous, next);
            previous = next;
        }
    }
    setTabOrder(previous, fixButton);
}

bool MainWindow::tracksRefused() {
    const std::optional<std::string> fault =
        TrackTicksFault(sourceInfo_, trackList->ticks().ticked, mapInForce_.has_value());
    if (fault) {
        showError(FromEncoderText(*fault));
    }
    return fault.has_value();
}

bool MainWindow::trackChoiceRefused(const CorrectionSettings& settings, const std::string& output,
                                    bool testFix) {
    if (settings.soundTracks.empty()) {
        return false;
    }
    const std::optional<std::string> fault =
        TrackChoiceFault(settings, sourceInfo_, output, testFix, FaultReader::Windows);
    if (fault) {
        showError(FromEncoderText(*fault));
    }
    return fault.has_value();
}

}  // namespace orvanta
