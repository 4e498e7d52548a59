#pragma once

#include <QString>

namespace orvanta {

// The application's title, "Orvanta" once start-up has set it, empty before: the caption of the
// program's default error report. It is kept apart from Qt's application display name, which
// some platforms append to every window title.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

}  // namespace orvanta
