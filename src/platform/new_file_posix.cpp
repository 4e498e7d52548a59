/*
 * O_CREAT with O_EXCL makes creation fail when anything already exists. The owner copy stats one
 * path and chowns the other, ignoring any failure.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/new_file.h"

namespace orvanta {

bool CreateNewFile(const std::string& path) {
    // The 0666 mode is narrowed by the process umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

void CopyOwner(const std::string& from, const std::string& to) {
    struct stat owner {};
    if (::stat(from.c_str(), &owner) == 0) {
        [[maybe_unused]] const int ignored = ::chown(to.c_str(), owner.st_uid, owner.st_gid);
    }
}

}  // namespace orvanta
