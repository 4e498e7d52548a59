#include "ui/core_crossing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace orvanta {

// On Windows the core's bytes are UTF-8, so that a name holding letters the ANSI code page lacks
// reaches the file system and ffmpeg.exe whole (platform/path_bytes.h); ffmpeg.exe writes its
// words in UTF-8 too. Elsewhere they are the file system's bytes and the local 8-bit encoding.

std::string ToPathBytes(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    // Absolute, so that the encoder reads the file meant, whatever its folder or name looks like.
    const QString absolute = QFileInfo(path).absoluteFilePath();
#ifdef _WIN32
    return absolute.toUtf8().toStdString();
#else
    return QFile::encodeName(absolute).toStdString();
#endif
}

QString FromPathBytes(const std::string& bytes) {
#ifdef _WIN32
    return QString::fromStdString(bytes);
#else
    return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}

QString FromEncoderText(const std::string& text) {
#ifdef _WIN32
    return QString::fromStdString(text);
#else
    return QString::fromLocal8Bit(text);
#endif
}

std::string ToCoreText(const QString& text) {
#ifdef _WIN32
    return text.toStdString();
#else
    return text.toLocal8Bit().toStdString();
#endif
}

void PumpEvents() {
    QCoreApplication::processEvents();
}

}  // namespace orvanta
