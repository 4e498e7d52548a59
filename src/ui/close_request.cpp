/*
 * On X11, filters raw xcb events for a WM_DELETE_WINDOW client message aimed at the watched
 * window. Only while a modal widget is active, it queues onRequest on the window and swallows the
 * message. The constructor interns both atoms and installs the filter only when an X11 connection
 * exists. A zero protocolsAtom_ marks the watch as inactive for both the filter and the
 * destructor.
 */
#include "ui/close_request.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace orvanta {

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    // A blocking round trip to the X server; the reply is allocated by xcb and released with
    // std::free, and a null reply gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

CloseRequestWatch::CloseRequestWatch(QWidget* window, std::function<void()> onRequest)
    : window_(window), onRequest_(std::move(onRequest)) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;  // another window system (or none): nothing to watch
    }
    protocolsAtom_ = internAtom(x11->connection(), "WM_PROTOCOLS");
    deleteAtom_ = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequestWatch::~CloseRequestWatch() {
    if (protocolsAtom_ != 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// Only a request for the watched window while something blocks it is taken here; every other
// event goes on to Qt as before.
bool CloseRequestWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || protocolsAtom_ == 0) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit of response_type marks an event sent by another client, as a window manager's
    // close request is, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    // Format 32 means the data is read as 32-bit words; for WM_PROTOCOLS the first word names the
    // protocol.
    const bool closeRequest = request->format == 32 && request->type == protocolsAtom_ &&
                              request->data.data32[0] == deleteAtom_;
    // Creation is tested before winId(), because winId() on an uncreated widget would create its
    // native window.
    if (!closeRequest || !window_->testAttribute(Qt::WA_WState_Created) ||
        request->window != window_->winId() || QApplication::activeModalWidget() == nullptr) {
        return false;
    }
    // Queued, so onRequest runs later from the event loop and not inside native event dispatch.
    QMetaObject::invokeMethod(window_, onRequest_, Qt::QueuedConnection);
    return true;
}

}  // namespace orvanta
