#pragma once

#include <QString>
#include <functional>

class QMouseEvent;
class QWidget;

namespace orvanta {

// The maker's addresses, in this one place. ".example" is reserved for documentation: until the
// site exists, help is read from the copy that ships with the program.
inline const QString kMakerSite = QStringLiteral("http://orvanta.example");
inline const QString kSupportAddress = QStringLiteral("support@orvanta.example");
inline const QString kHelpPage = kMakerSite + QStringLiteral("/onlinehelp/orvanta.htm");

// Opens a web, file or "mailto:" address with the desktop's program for it; false when the
// desktop has none that would.
bool OpenAddress(const QString& address);

// Lets the user move the window with the mouse button of `press` on `surface`, as a press on the
// title bar would; the move ends when that button is let go.
void StartWindowMove(QWidget* window, QWidget* surface, const QMouseEvent& press);

// Tests record what would be opened or moved: the handlers, when set, stand in for the desktop.
void SetOpenAddressHandler(std::function<void(const QString&)> handler);
void SetWindowMoveHandler(std::function<void(QWidget*)> handler);

}  // namespace orvanta
