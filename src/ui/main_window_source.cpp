// Loading a source video and previewing its frames.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include "job/job_messages.h"
#include "media/preview_frame.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "media/video_extensions.h"
#include "ui/cancellable_wait.h"
#include "ui/core_crossing.h"
#include "ui/error_report.h"
#include "ui/file_dialog.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/path_label.h"
#include "ui/position_slider.h"
#include "ui/preview_bitmap.h"
#include "ui/preview_view.h"

namespace orvanta {

namespace {

constexpr char kUnreadableNameText[] =
    "The file's name holds bytes that are not text in this system's encoding; rename it.";

}  // namespace

QString MainWindow::PreviewBitmapPath() {
    return PreviewBitmapPathIn(QCoreApplication::applicationDirPath());
}

void MainWindow::onLoadClicked() {
    const std::optional<QStringList> chosen = AskForFiles(
        {FileDialogRequest::Kind::Open, this, FromEncoderText(OpenDialogFilter()), {}, {}, {}});
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    try {
        loadVideoFile(chosen->first());
    } catch (const std::exception& error) {
        ReportUnexpectedError(this, error);
    }
}

void MainWindow::loadDroppedFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!PassesExtensionTest(ToPathBytes(path))) {
            continue;
        }
        try {
            loadVideoFile(path);
        } catch (const std::exception&) {
            return;  // An unexpected error ends the drop without a report.
        }
    }
}

void MainWindow::loadVideoFile(const QString& path) {
    const auto loaded = qScopeGuard([this] {
        playButton->setEnabled(sourceInfo_.isLoaded() && PlayerInThisBuild());
        suggestButton->setEnabled(sourceInfo_.isLoaded());
        replaceSoundAction->setEnabled(sourceInfo_.isLoaded());
        addSoundAction->setEnabled(sourceInfo_.isLoaded());
    });
    CancellableWait wait(this, Qt::BusyCursor,
                         QStringLiteral("Reading %1...").arg(QFileInfo(path).fileName()));
    const MediaInfo previous = sourceInfo_;
    sourceInfo_ = MediaInfo();
    // The list of tracks is of the file loaded now, every sound track ticked; none when none is.
    auto listed = qScopeGuard([this] { listTracks(); });
    // A name whose bytes are not in the system's encoding reached Qt with a letter replaced:
    // there is no such file to read, and "No duration!" would not say why.
    if (path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path)) {
        wait.end();
        ShowBox({this, FromEncoderText(FileLoadErrorMessage(kUnreadableNameText)), QString(),
                 BoxIcon::Error, BoxButtons::Ok});
        return;
    }
    const std::string file = ToPathBytes(path);
    const ProbeResult probe = ProbeSource(file, sourceInfo_, PumpEvents, wait.query());
    wait.end();
    if (probe.cancelled) {
        sourceInfo_ = previous;  // the user gave up on this file: the one loaded before stays
        listed.dismiss();        // with its ticks
        return;
    }
    setMapInForce(std::nullopt);  // a map is of the video it was measured on
    if (!probe.ok) {
        ShowBox({this, FromEncoderText(FileLoadErrorMessage(probe.code)), QString(), BoxIcon::Error,
                 BoxButtons::Ok});
        return;
    }
    sourceInfo_.fileName = file;
    ShowPath(sourcePathLabel, path);
    if (!PassesExtensionTest(file)) {
        return;  // Not a video by its name: the slider and the picture stay as they were.
    }
    slider->setEnabled(true);
    slider->setMaximumPosition(SliderMaximum(sourceInfo_.duration));
    slider->setPosition(slider->maximum() / 2);
    onSliderChanged();
}

std::optional<MediaInfo> MainWindow::chooseAndProbe(const QString& filter, const QString& title) {
    const std::optional<QStringList> chosen =
        AskForFiles({FileDialogRequest::Kind::Open,
                     this,
                     filter,
                     {},
                     title,
                     QFileInfo(FromPathBytes(sourceInfo_.fileName)).absolutePath()});
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    MediaInfo info;
    const std::string file = ToPathBytes(chosen->first());
    CancellableWait wait(
        this, Qt::BusyCursor,
        QStringLiteral("Reading %1...").arg(QFileInfo(chosen->first()).fileName()));
    const ProbeResult probe = ProbeSource(file, info, PumpEvents, wait.query());
    wait.end();
    if (probe.cancelled) {
        return std::nullopt;
    }
    if (!probe.ok) {
        showError(FromEncoderText(FileLoadErrorMessage(probe.code)));
        return std::nullopt;
    }
    info.fileName = file;
    return info;
}

void MainWindow::onSliderChanged() {
    if (!sourceInfo_.isLoaded()) {
        return;
    }
    const std::string timeText = SecondsToTimeCode(slider->value() / 100.0);
    CancellableWait wait(
        this, Qt::WaitCursor,
        QStringLiteral("Taking the picture at %1...").arg(FromEncoderText(timeText)));
    // As many pixels as the screen shows in the picture's 429, so a dense screen gets it sharp.
    const int width = qRound(kPreviewWidth * previewView->devicePixelRatioF());
    const QString bitmap = PreviewBitmapPath();
    const PreviewResult preview =
        ExtractPreviewFrame(sourceInfo_.fileName, timeText, sourceInfo_, ToPathBytes(bitmap),
                            PumpEvents, width, wait.query());
    wait.end();
    if (preview.cancelled) {
        return;  // the picture stays as it was
    }
    if (!preview.ok) {
        ShowBox({this, QStringLiteral("Preview error! ") + FromEncoderText(preview.code), QString(),
                 BoxIcon::Error, BoxButtons::Ok});
        return;
    }
    previewView->loadFromFile(bitmap);
}

}  // namespace orvanta
