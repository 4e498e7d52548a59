// The close request watch where the window system is not X11: Qt's own handling stands.
#include "ui/close_request.h"

namespace orvanta {

CloseRequestWatch::CloseRequestWatch(QWidget* window, std::function<void()> onRequest)
    : window_(window), onRequest_(std::move(onRequest)) {}

CloseRequestWatch::~CloseRequestWatch() = default;

bool CloseRequestWatch::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}

}  // namespace orvanta
