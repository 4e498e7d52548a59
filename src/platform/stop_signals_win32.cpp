/*
 * Registers a console control handler that sets a flag; the handler runs on a thread of its own,
 * so the flag is atomic.
 */
#include <atomic>

#include "platform/stop_signals.h"
#include "platform/windows_api.h"

namespace orvanta {

namespace {

std::atomic<bool> stopRequested{false};

BOOL WINAPI noteStopRequest(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            stopRequested = true;
            return TRUE;
        // Other events, such as logoff or shutdown, pass on to the next handler in the chain.
        default:
            return FALSE;
    }
}

}  // namespace

void CatchStopSignals() {
    ::SetConsoleCtrlHandler(noteStopRequest, TRUE);
}

bool StopRequested() {
    return stopRequested;
}

void ForgetStopRequest() {
    stopRequested = false;
}

}  // namespace orvanta
