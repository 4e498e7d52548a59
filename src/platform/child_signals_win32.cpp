/*
 * Windows has no SIGCHLD to restore, and describes signals only by number.
 */
#include "platform/child_signals.h"

namespace orvanta {

void RestoreChildSignalDefault() {}

std::string SignalDescription(int signal) {
    return "signal " + std::to_string(signal);
}

}  // namespace orvanta
