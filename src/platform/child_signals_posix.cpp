/*
 * Resets SIGCHLD to default so ended children can be waited for, and describes signals through
 * strsignal, falling back to the number.
 */
#include <csignal>
#include <cstring>

#include "platform/child_signals.h"

namespace orvanta {

void RestoreChildSignalDefault() {
    std::signal(SIGCHLD, SIG_DFL);
}

std::string SignalDescription(int signal) {
    const char* words = ::strsignal(signal);
    return words != nullptr ? words : "signal " + std::to_string(signal);
}

}  // namespace orvanta
