#include "ui/core_crossing.h"

#include <QCoreApplication>
#include <QFile>

namespace orvanta {

std::string ToPathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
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
