#pragma once

namespace orvanta {

// The program keeps no state between runs, but Qt's file dialog writes its history, last folder
// and view into the user's settings as it closes. Sends every user-scope settings file of this
// run to a private folder that is removed when the program ends. Call once, before any dialog.
// Windows keeps those settings in the registry, which this cannot redirect.
void KeepNoUserSettings();

}  // namespace orvanta
