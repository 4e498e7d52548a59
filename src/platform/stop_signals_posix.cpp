/*
 * One sig_atomic_t flag is set by a single handler installed for the four stop signals;
 * StopRequested reads it and ForgetStopRequest clears it.
 */
#include <signal.h>

#include <initializer_list>

#include "platform/stop_signals.h"

namespace orvanta {

namespace {

volatile sig_atomic_t stopRequested = 0;

extern "C" void noteStopRequest(int) {
    stopRequested = 1;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = noteStopRequest;
    // SA_RESTART keeps blocking calls such as read and waitpid from failing with EINTR when a
    // request arrives.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        ::sigaction(number, &action, nullptr);
    }
}

bool StopRequested() {
    return stopRequested != 0;
}

void ForgetStopRequest() {
    stopRequested = 0;
}

}  // namespace orvanta
