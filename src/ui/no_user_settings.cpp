#include "ui/no_user_settings.h"

#include <QSettings>
#include <QTemporaryDir>

namespace orvanta {

void KeepNoUserSettings() {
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
