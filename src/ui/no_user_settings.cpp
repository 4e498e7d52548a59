#include "ui/no_user_settings.h"

#include <QSettings>
#include <QTemporaryDir>

namespace orvanta {

void KeepNoUserSettings() {
#ifdef Q_OS_WIN
    // The dialog's settings are in the registry there, which no path redirects; and the static Qt
    // of the Windows build crashes making a temporary folder's random name under wine.
    return;
#endif
    static QTemporaryDir discarded;
    if (!discarded.isValid()) {
        return;
    }
    // The dialog opens its settings in the native format, which is a file everywhere but on
    // Windows; the file format is redirected too, for anything that asks for it.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, discarded.path());
    }
}

}  // namespace orvanta
