/*
 * Opens addresses and starts window moves through handlers kept in function-local statics, falling
 * back to the desktop when a handler is empty.
 */
#include "ui/desktop_services.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "ui/window_drag.h"

namespace orvanta {

namespace {

std::function<void(const QString&)>& openAddressHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

std::function<void(QWidget*)>& windowMoveHandler() {
    static std::function<void(QWidget*)> handler;
    return handler;
}

}  // namespace

void SetOpenAddressHandler(std::function<void(const QString&)> handler) {
    openAddressHandler() = std::move(handler);
}

void SetWindowMoveHandler(std::function<void(QWidget*)> handler) {
    windowMoveHandler() = std::move(handler);
}

bool OpenAddress(const QString& address) {
    // An empty std::function tests false, so the desktop is used until a handler is set.
    if (openAddressHandler()) {
        openAddressHandler()(address);
        return true;
    }
    return QDesktopServices::openUrl(QUrl(address));
}

void StartWindowMove(QWidget* window, QWidget* surface, const QMouseEvent& press) {
    if (windowMoveHandler()) {
        windowMoveHandler()(window);
        return;
    }
    // The window system's move follows the left button only.
    if (press.button() == Qt::LeftButton) {
        // startSystemMove returns false where the window system offers no move of its own; then,
        // and for other buttons, WindowDrag::Start moves the window.
        if (QWindow* handle = window->windowHandle();
            handle != nullptr && handle->startSystemMove()) {
            return;
        }
    }
    WindowDrag::Start(window, surface, press);
}

}  // namespace orvanta
