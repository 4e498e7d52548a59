/*
 * Watches one file for opens through an inotify descriptor: the constructor registers the watch,
 * opened() drains the queued events, and the destructor closes the descriptor.
 */
#include "support/open_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

namespace orvanta::testing {

OpenWatch::OpenWatch(const std::filesystem::path& file)
    : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (descriptor_ < 0 || ::inotify_add_watch(descriptor_, file.c_str(), IN_OPEN) < 0) {
        throw std::runtime_error("cannot watch " + file.string());
    }
}

OpenWatch::~OpenWatch() {
    ::close(descriptor_);
}

bool OpenWatch::opened() {
    alignas(inotify_event) char events[4096];
    bool any = false;
    // The descriptor is nonblocking, so read fails once the queue is empty and draining never
    // waits.
    while (::read(descriptor_, events, sizeof events) > 0) {
        any = true;
    }
    return any;
}

}  // namespace orvanta::testing
