#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process_id.h"

namespace orvanta {

long CurrentProcessId() {
    return static_cast<long>(::getpid());
}

bool ProcessRuns(long id) {
    // Signal 0 only asks; EPERM means it runs under another user.
    return id > 0 && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

}  // namespace orvanta
