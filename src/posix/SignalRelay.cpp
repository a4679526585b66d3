/*
 * Turns signals, which can arrive between any two instructions, into bytes that ordinary code
 * reads when it is ready. The constructor makes a non-blocking pipe and installs one handler for
 * the whole list; the handler writes each signal's number, and take() drains them. As a handler
 * gets no object, the write end and the ending signal are file-level state, so a second relay is
 * refused while one lives.
 */
#include "posix/SignalRelay.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

namespace meridox {
namespace {

constexpr std::array<int, 7> kSignals{SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The state the handlers touch: the pipe's write end and the ending signal.
int gRelayWriteFd = -1;
// Kept apart from the pipe, so an ending signal is still known when its byte was dropped or has
// not been read yet.
volatile std::sig_atomic_t gEndingSignal = 0;
std::array<struct sigaction, kSignals.size()> gPrevious{};

// May interrupt code about to test errno, which write() can change, so the value is put back.
extern "C" void relaySignal(int signo) {
    const int savedErrno = errno;
    if (SignalRelay::ends(signo)) gEndingSignal = signo;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = write(gRelayWriteFd, &byte, 1);
    errno = savedErrno;
}

void install(int signo, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = relaySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked call returns EINTR
    sigaction(signo, &action, previous);
}

}  // namespace

bool SignalRelay::ends(int signo) {
    return signo == SIGTERM || signo == SIGHUP || signo == SIGINT || signo == SIGQUIT;
}

int SignalRelay::endingSignal() { return gEndingSignal; }

SignalRelay::SignalRelay() {
    if (gRelayWriteFd != -1) throw std::logic_error("one SignalRelay at a time");
    int fds[2];
    if (pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    for (const int fd : fds) {
        // Both ends stay out of programs started later; a full pipe drops
        // the wake-up byte rather than block the handler.
        if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
            const int error = errno;
            close(fds[0]);
            close(fds[1]);
            throw std::system_error(error, std::generic_category(), "fcntl");
        }
    }
    readFd_ = fds[0];
    writeFd_ = fds[1];
    // Set before the first install, as a handler can run the moment it is in place.
    gRelayWriteFd = writeFd_;
    gEndingSignal = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) install(kSignals[i], &gPrevious[i]);
}

SignalRelay::~SignalRelay() {
    // The old handlers return before the pipe closes; otherwise a late signal would write to a
    // closed or reused descriptor.
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
    gRelayWriteFd = -1;
    close(readFd_);
    close(writeFd_);
}

std::vector<int> SignalRelay::take() {
    std::vector<int> out;
    unsigned char buf[64];
    for (;;) {
        const ssize_t n = read(readFd_, buf, sizeof buf);
        // An empty pipe gives -1 rather than blocking, which ends the loop.
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) out.push_back(buf[i]);
    }
    return out;
}

void SignalRelay::stopProcess() {
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    sigaction(SIGTSTP, &deflt, nullptr);
    // The default action stops the process here; after SIGCONT, execution goes on and the relay's
    // handler is installed again. Passing null there leaves the handler saved in gPrevious
    // untouched.
    raise(SIGTSTP);
    install(SIGTSTP, nullptr);
}

}  // namespace meridox
