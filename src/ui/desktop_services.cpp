#include "ui/desktop_services.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>
#include <QWindow>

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

void OpenAddress(const QString& address) {
    if (openAddressHandler()) {
        openAddressHandler()(address);
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}

void StartWindowMove(QWidget* window) {
    if (windowMoveHandler()) {
        windowMoveHandler()(window);
        return;
    }
    if (QWindow* handle = window->windowHandle()) {
        handle->startSystemMove();
    }
}

}  // namespace orvanta
