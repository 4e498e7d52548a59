#include "ui/help_page.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "ui/desktop_services.h"

namespace orvanta {

// Returns the first of the two candidate pages that is a file, as a file: URL of its canonical
// path.
QString HelpPageAddress(const QString& programFolder) {
    const QDir folder(programFolder);
    // The second candidate lies one folder up from the program, in share/orvanta/help.
    for (const QString& place : {QStringLiteral("help/orvanta.htm"),
                                 QStringLiteral("../share/orvanta/help/orvanta.htm")}) {
        const QFileInfo page(folder.filePath(place));
        if (page.isFile()) {
            return QUrl::fromLocalFile(page.canonicalFilePath()).toString();
        }
    }
    // When neither copy exists, the web address is returned.
    return kHelpPage;
}

}  // namespace orvanta
