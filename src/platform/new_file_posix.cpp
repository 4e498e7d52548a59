#include <fcntl.h>
#include <unistd.h>

#include "platform/new_file.h"

namespace orvanta {

bool CreateNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace orvanta
