#pragma once

#include <QString>

namespace orvanta {

// Where F1 and "Help Contents " lead: the help page that ships with the program, found beside it
// ("help/orvanta.htm", in a build or a portable copy) or in the installed data folder
// ("../share/orvanta/help/orvanta.htm"), as a file address; the maker's web page when neither is
// there.
QString HelpPageAddress(const QString& programFolder);

}  // namespace orvanta
