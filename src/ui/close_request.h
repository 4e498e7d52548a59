#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace orvanta {

// The window manager's request to close a window (its close box, Alt+F4, the task bar's Close),
// seen also while a modal dialog blocks that window: Qt drops such requests then, so the main
// window's close box would do nothing while the player or a message is open. On an X11 desktop the
// request reaches `onRequest`, queued to the window's thread; elsewhere this watches nothing.
class CloseRequestWatch : public QAbstractNativeEventFilter {
public:
    CloseRequestWatch(QWidget* window, std::function<void()> onRequest);
    ~CloseRequestWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget* window_;
    std::function<void()> onRequest_;
    unsigned protocolsAtom_ = 0;  // WM_PROTOCOLS, 0 where there is no X11 connection
    unsigned deleteAtom_ = 0;     // WM_DELETE_WINDOW
};

}  // namespace orvanta
