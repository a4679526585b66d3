#include "posix/RawMode.h"

#include <poll.h>

#include <cerrno>
#include <system_error>

namespace meridox {
namespace {

// A terminal that has hung up refuses every change of its modes with EIO and
// reports the hang-up to poll(2) at once. EIO alone would not do: a process
// group that is orphaned and not in the terminal's foreground gets it too.
bool hungUp(int fd) {
    pollfd pfd{fd, 0, 0};
    return poll(&pfd, 1, 0) == 1 && (pfd.revents & POLLHUP) != 0;
}

}  // namespace

RawMode::RawMode(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    isTerminal_ = true;
    static_cast<void>(enter());
}

RawMode::~RawMode() { leave(); }

termios RawMode::rawFrom(const termios& modes) {
    termios raw = modes;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

// TCSANOW: neither switch waits for output or discards typed input.
bool RawMode::enter() {
    if (!isTerminal_) return true;
    const termios raw = rawFrom(saved_);
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) {
        const int error = errno;
        if (error == EIO && hungUp(fd_)) return false;
        throw std::system_error(error, std::generic_category(), "tcsetattr");
    }
    raw_ = true;
    return true;
}

void RawMode::leave() {
    if (!raw_) return;
    tcsetattr(fd_, TCSANOW, &saved_);
    raw_ = false;
}

}  // namespace meridox
