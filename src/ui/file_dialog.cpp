#include "ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace orvanta {

namespace {

FileDialogHandler& fileDialogHandler() {
    static FileDialogHandler handler;
    return handler;
}

// Qt's dialog reads a typed name that holds double quotes as a list of quoted names, so that
// `say "hi".mp4` would save as `hi`, in another folder. A save takes the name as typed instead;
// nothing when no such name was typed.
std::optional<QString> quotedSaveName(const QFileDialog& dialog, const QString& defaultSuffix) {
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr || !edit->text().contains(QLatin1Char('"'))) {
        return std::nullopt;
    }
    QString path = QFileInfo(edit->text()).isAbsolute() ? edit->text()
                                                        : dialog.directory().filePath(edit->text());
    if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix.isEmpty()) {
        path += QLatin1Char('.') + defaultSuffix;
    }
    return path;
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
    QFileDialog dialog(request.owner, request.title, request.folder);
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
    if (request.kind == FileDialogRequest::Kind::Save) {
        if (const std::optional<QString> typed = quotedSaveName(dialog, request.defaultSuffix)) {
            return QStringList{*typed};
        }
    }
    return dialog.selectedFiles();
}

}  // namespace orvanta
