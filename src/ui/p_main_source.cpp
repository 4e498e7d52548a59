// Loading a source video and previewing its frames.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <climits>
#include <cmath>

#include "media/preview_frame.h"
#include "media/probe.h"
#include "media/time_code.h"
#include "media/video_extensions.h"
#include "ui/busy_window.h"
#include "ui/error_report.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/p_main.h"
#include "ui/position_slider.h"
#include "ui/preview_bitmap.h"
#include "ui/preview_view.h"

namespace orvanta {

namespace {

const QString kOpenFilter = QStringLiteral(
    "Video Files|*.AVI;*.MPG;*.MPEG;*.WMV;*.MP4;*.M4V;*.FLV;*.MKV;*.WEBM;*.MOV;*.VOB;*.ASF;*.TS;"
    "*.MTS;|");

// Paths cross into the core as the bytes the file system uses.
std::string toPathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void pumpEvents() {
    QCoreApplication::processEvents();
}

}  // namespace

QString Tmain::PreviewBitmapPath() {
    return PreviewBitmapPathIn(QCoreApplication::applicationDirPath());
}

void Tmain::loadvideoClick() {
    const std::optional<QStringList> chosen =
        AskForFiles({FileDialogRequest::Kind::Open, this, kOpenFilter, {}});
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
        if (!PassesExtensionTest(toPathBytes(path))) {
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
    const BusyWindow busy(this, Qt::BusyCursor);
    MediaInfo = Tffinfo();
    const std::string file = toPathBytes(path);
    ProbeResult probe = ProbeMediaInfo(file, MediaInfo, pumpEvents);
    if (!probe.ok) {
        probe = ProbeMediaInfo(file, MediaInfo, pumpEvents);
    }
    if (!probe.ok) {
        ShowBox({this, QStringLiteral("File load error! ") + QString::fromLocal8Bit(probe.code),
                 QString(), BoxIcon::Error, BoxButtons::Ok});
        return;
    }
    MediaInfo.FileName = file;
    Label1->setText(path);
    if (!PassesExtensionTest(file)) {
        return;  // Not a video by its name: the slider and the picture stay as they were.
    }
    slider->setEnabled(true);
    const double hundredths = std::nearbyint(TimeCodeToSeconds(MediaInfo.Duration) * 100);
    slider->setMaximumPosition(static_cast<int>(std::min<double>(hundredths, INT_MAX)));
    slider->setPosition(slider->maximum() / 2);
    sliderChanged();
}

void Tmain::sliderChanged() {
    if (!MediaInfo.isLoaded()) {
        return;
    }
    const BusyWindow busy(this, Qt::WaitCursor);
    const std::string timeText = SecondsToTimeCode(slider->value() / 100.0);
    const PreviewResult preview = ExtractPreviewFrame(MediaInfo.FileName, timeText, MediaInfo,
                                                      toPathBytes(PreviewBitmapPath()), pumpEvents);
    if (!preview.ok) {
        ShowBox({this, QStringLiteral("Preview error! ") + QString::fromLocal8Bit(preview.code),
                 QString(), BoxIcon::Error, BoxButtons::Ok});
        return;
    }
    ImageEnView1->loadFromFile(PreviewBitmapPath());
}

}  // namespace orvanta
