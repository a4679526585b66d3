#include "posix/PosixLink.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "console/ExitStatus.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;

// The way back, prepared while the program runs so that handing the terminal
// back needs no allocation: the bytes that reset it (kept up to date by the
// console) and the modes it had. Also used when the program terminates
// abnormally.
struct PreparedRestore {
    int fd = -1;
    bool haveModes = false;
    termios modes{};
    std::array<char, 96> bytes{};
    std::size_t length = 0;
};

PreparedRestore gRestore;
std::terminate_handler gPreviousTerminate = nullptr;

void writeRestore() noexcept {
    std::size_t done = 0;
    while (done < gRestore.length) {
        const ssize_t n = ::write(gRestore.fd, gRestore.bytes.data() + done, gRestore.length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void restoreAndAbort() {
    if (gRestore.fd >= 0) {
        writeRestore();
        if (gRestore.haveModes) tcsetattr(gRestore.fd, TCSANOW, &gRestore.modes);
    }
    std::abort();
}

// A descriptor that is this process's controlling terminal. Comparing device
// numbers with the descriptor opened through /dev/tty would not do: that one
// reports the /dev/tty device itself, not the terminal behind it.
bool isControllingTerminal(int fd) {
    if (!isatty(fd)) return false;
    const pid_t session = tcgetsid(fd);
    return session != -1 && session == getsid(0);
}

int pollTimeout(std::optional<milliseconds> within) { return within ? static_cast<int>(within->count()) : -1; }

constexpr int kHangUpStatus = kExitSignalBase + SIGHUP;

}  // namespace

PosixLink::PosixLink(int inFd, int outFd, KeySource keys)
    : in_(inFd), out_(outFd), modes_(isatty(outFd) ? outFd : inFd) {
    stdioIsConsole_ = isControllingTerminal(0) && isControllingTerminal(1);
    keysFromTerminal_ = keys == KeySource::Terminal && isatty(inFd) && isatty(outFd);
    gRestore.fd = out_;
    gRestore.haveModes = modes_.isTerminal();
    gRestore.modes = modes_.saved();
    gRestore.length = 0;
    gPreviousTerminate = std::set_terminate(restoreAndAbort);
}

PosixLink::~PosixLink() {
    std::set_terminate(gPreviousTerminate);
    gRestore.fd = -1;
}

void PosixLink::prepareGiveBack(std::string_view bytes) {
    gRestore.length = std::min(bytes.size(), gRestore.bytes.size());
    std::memcpy(gRestore.bytes.data(), bytes.data(), gRestore.length);
}

void PosixLink::giveBack() {
    writeRestore();
    modes_.leave();
}

std::optional<int> PosixLink::take() {
    if (modes_.enter()) return std::nullopt;
    return kHangUpStatus;
}

// Keys typed before the terminal was taken went through its line discipline
// with the saved modes, which map CR to NL in canonical mode.
bool PosixLink::earlyEnterIsLf() const {
    return modes_.isTerminal() && (modes_.saved().c_iflag & ICRNL) != 0 && (modes_.saved().c_lflag & ICANON) != 0;
}

std::optional<TerminalSize> PosixLink::size() const {
    winsize size{};
    if (ioctl(modes_.fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        return TerminalSize{size.ws_row, size.ws_col};
    }
    return std::nullopt;
}

// A write cut short by a signal that ends the program is given up, so the
// end is never held up by a terminal that takes no output.
void PosixLink::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(out_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            if (SignalRelay::endingSignal() != 0) return;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd pfd{out_, POLLOUT, 0};
            poll(&pfd, 1, 100);
        } else {
            return;  // the terminal is gone; the next read reports it
        }
    }
}

std::vector<HostEvent> PosixLink::events() {
    std::vector<HostEvent> out;
    for (const int signo : signals_.take()) {
        if (signo == SIGWINCH) out.push_back({HostEvent::Kind::Resized});
        if (signo == SIGCONT) out.push_back({HostEvent::Kind::Resumed});
        if (signo == SIGTSTP) out.push_back({HostEvent::Kind::Suspend});
        if (SignalRelay::ends(signo)) out.push_back({HostEvent::Kind::End, kExitSignalBase + signo});
    }
    return out;
}

LinkInput PosixLink::read(std::optional<milliseconds> within) {
    std::array<pollfd, 2> fds{pollfd{signals_.fd(), POLLIN, 0}, pollfd{in_, POLLIN, 0}};
    if (poll(fds.data(), fds.size(), pollTimeout(within)) <= 0 || fds[1].revents == 0) return {};
    if ((fds[1].revents & POLLIN) == 0) return {{}, kHangUpStatus};  // POLLHUP, POLLERR or POLLNVAL, nothing to read
    return readInput();
}

void PosixLink::idle(std::optional<milliseconds> within) {
    pollfd pfd{signals_.fd(), POLLIN, 0};
    poll(&pfd, 1, pollTimeout(within));
}

LinkInput PosixLink::readInput() {
    char buf[4096];
    const ssize_t n = ::read(in_, buf, sizeof buf);
    if (n > 0) return {std::string(buf, static_cast<std::size_t>(n)), std::nullopt};
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
    return {{}, kHangUpStatus};  // end of input, or an I/O error: the terminal is gone
}

}  // namespace meridox
