// Loading a source video and previewing its frames.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include "media/preview_frame.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "media/video_extensions.h"
#include "ui/cancellable_wait.h"
#include "ui/core_crossing.h"
#include "ui/error_report.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/p_main.h"
#include "ui/path_label.h"
#include "ui/position_slider.h"
#include "ui/preview_bitmap.h"
#include "ui/preview_view.h"

namespace orvanta {

QString Tmain::PreviewBitmapPath() {
    return PreviewBitmapPathIn(QCoreApplication::applicationDirPath());
}

void Tmain::loadvideoClick() {
    const std::optional<QStringList> chosen =
        AskForFiles({FileDialogRequest::Kind::Open,
                     this,
                     QString::fromStdString(OpenDialogFilter()),
                     {},
                     {},
                     {}});
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    try {
        loadvideofile(chosen->first());
    } catch (const std::exception& error) {
        ReportUnexpectedError(this, error);
    }
}

void Tmain::dragFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!PassesExtensionTest(ToPathBytes(path))) {
            continue;
        }
        try {
            loadvideofile(path);
        } catch (const std::exception&) {
            return;  // An unexpected error ends the drop without a report.
        }
    }
}

void Tmain::loadvideofile(const QString& path) {
    const auto loaded = qScopeGuard([this] {
        btn_play->setEnabled(sourceInfo.isLoaded());
        btn_suggest->setEnabled(sourceInfo.isLoaded());
    });
    CancellableWait wait(this, Qt::BusyCursor);
    const MediaInfo previous = sourceInfo;
    sourceInfo = MediaInfo();
    const std::string file = ToPathBytes(path);
    const ProbeResult probe = ProbeSource(file, sourceInfo, PumpEvents, wait.query());
    wait.end();
    if (probe.cancelled) {
        sourceInfo = previous;  // the user gave up on this file: the one loaded before stays
        return;
    }
    if (!probe.ok) {
        ShowBox({this, QStringLiteral("File load error! ") + FromEncoderText(probe.code), QString(),
                 BoxIcon::Error, BoxButtons::Ok});
        return;
    }
    sourceInfo.fileName = file;
    ShowPath(Label1, path);
    if (!PassesExtensionTest(file)) {
        return;  // Not a video by its name: the slider and the picture stay as they were.
    }
    slider->setEnabled(true);
    slider->setMaximumPosition(SliderMaximum(sourceInfo.duration));
    slider->setPosition(slider->maximum() / 2);
    sliderChanged();
}

void Tmain::sliderChanged() {
    if (!sourceInfo.isLoaded()) {
        return;
    }
    CancellableWait wait(this, Qt::WaitCursor);
    const std::string timeText = SecondsToTimeCode(slider->value() / 100.0);
    // As many pixels as the screen shows in the picture's 429, so a dense screen gets it sharp.
    const int width = qRound(kPreviewWidth * ImageEnView1->devicePixelRatioF());
    const QString bitmap = PreviewBitmapPath();
    const PreviewResult preview =
        ExtractPreviewFrame(sourceInfo.fileName, timeText, sourceInfo, ToPathBytes(bitmap),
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
    ImageEnView1->loadFromFile(bitmap);
}

}  // namespace orvanta
