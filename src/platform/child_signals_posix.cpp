#include <csignal>

#include "platform/child_signals.h"

namespace orvanta {

void RestoreChildSignalDefault() {
    std::signal(SIGCHLD, SIG_DFL);
}

}  // namespace orvanta
