#include "posix/RawMode.h"

#include <cerrno>
#include <system_error>

namespace meridox {

RawMode::RawMode(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    isTerminal_ = true;
    enter();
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
void RawMode::enter() {
    if (!isTerminal_) return;
    const termios raw = rawFrom(saved_);
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) throw std::system_error(errno, std::generic_category(), "tcsetattr");
    raw_ = true;
}

void RawMode::leave() {
    if (!raw_) return;
    tcsetattr(fd_, TCSANOW, &saved_);
    raw_ = false;
}

}  // namespace meridox
