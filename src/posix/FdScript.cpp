#include "posix/FdScript.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace meridox {

std::string FdScript::read(std::optional<std::chrono::milliseconds> within) {
    if (ended_) return {};
    pollfd pfd{fd_, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, within ? static_cast<int>(within->count()) : -1);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return {};
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
    ended_ = true;  // the end of the file or pipe, or a read that fails for good
    return {};
}

}  // namespace meridox
