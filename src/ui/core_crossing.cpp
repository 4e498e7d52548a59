#include "ui/core_crossing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace orvanta {

std::string ToPathBytes(const QString& path) {
    // Absolute, so that the encoder reads the file meant, whatever its folder or name looks like.
    return path.isEmpty() ? std::string()
                          : QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
}

QString FromPathBytes(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

QString FromEncoderText(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

std::string ToCoreText(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

void PumpEvents() {
    QCoreApplication::processEvents();
}

}  // namespace orvanta
