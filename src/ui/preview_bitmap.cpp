#include "ui/preview_bitmap.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace orvanta {

namespace {
const QString kBitmapName = QStringLiteral("preview.bmp");
}  // namespace

QString PreviewBitmapPathIn(const QString& programFolder) {
    const QString besideProgram = QDir(programFolder).filePath(kBitmapName);
    // Opening for writing without truncating is the one test that also holds for root and for
    // read-only mounts, where the permission bits say nothing.
    if (QFile(besideProgram).open(QIODevice::ReadWrite)) {
        return besideProgram;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(cache);
    return QDir(cache).filePath(kBitmapName);
}

}  // namespace orvanta
