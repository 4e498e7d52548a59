#include "ui/file_dialog.h"

#include <QFileDialog>

namespace orvanta {

namespace {

FileDialogHandler& fileDialogHandler() {
    static FileDialogHandler handler;
    return handler;
}

}  // namespace

void SetFileDialogHandler(FileDialogHandler handler) {
    fileDialogHandler() = std::move(handler);
}

QStringList QtNameFilters(const QString& filter) {
    const QStringList items = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : items[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << pattern;
            if (pattern.toLower() != pattern) {
                patterns << pattern.toLower();
            }
        }
        entries << QStringLiteral("%1 (%2)").arg(items[i], patterns.join(QLatin1Char(' ')));
    }
    return entries;
}

std::optional<QStringList> AskForFiles(const FileDialogRequest& request) {
    if (fileDialogHandler()) {
        return fileDialogHandler()(request);
    }
    QFileDialog dialog(request.owner);
    dialog.setNameFilters(QtNameFilters(request.filter));
    if (request.kind == FileDialogRequest::Kind::Open) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::ReadOnly, false);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // Replacing an existing file is asked by the program itself, in its own words.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles();
}

}  // namespace orvanta
