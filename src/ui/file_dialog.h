#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace orvanta {

// A file dialog request. `filter` is in the program's "Description|patterns|" form, patterns
// separated by ";" (for example "Video Files|*.AVI;*.MPG;|").
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QWidget* owner = nullptr;
    QString filter;
    QString defaultSuffix;  // save only: added to a name typed without an extension
    QString title;          // the platform's own when empty
    QString folder;         // where it opens; where it was last when empty
};

// Shows the dialog modally. Open: the selected files in the dialog's order; save: one path.
// Nothing when the user cancels.
std::optional<QStringList> AskForFiles(const FileDialogRequest& request);

// Tests answer the dialogs: the handler, when set, stands in for every dialog.
using FileDialogHandler = std::function<std::optional<QStringList>(const FileDialogRequest&)>;
void SetFileDialogHandler(FileDialogHandler handler);

// "Video Files|*.AVI;*.MP4;|" to Qt's "Video Files (*.AVI *.avi *.MP4 *.mp4)" entries. Each
// pattern is offered in both letter cases, because file names on this platform are case-sensitive.
QStringList QtNameFilters(const QString& filter);

}  // namespace orvanta
