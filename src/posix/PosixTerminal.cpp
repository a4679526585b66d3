#include "posix/PosixTerminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "console/KeyCodes.h"
#include "console/RunEnd.h"
#include "terminal/TerminalSequences.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;

// The way back, prepared while the program runs so that handing the terminal
// back needs no allocation: the bytes that reset it (kept up to date with
// the cursor) and the modes it had. Also used when the program terminates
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
        const ssize_t n = write(gRestore.fd, gRestore.bytes.data() + done, gRestore.length - done);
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

}  // namespace

PosixTerminal::PosixTerminal(int inFd, int outFd, Charset charset)
    : in_(inFd), out_(outFd), modes_(isatty(outFd) ? outFd : inFd), renderer_(charset), decoder_(charset) {
    stdioIsConsole_ = isControllingTerminal(0) && isControllingTerminal(1);
    // The answers to a query come back with the keys: ask only a terminal
    // whose keys are read here.
    asksTerminal_ = isatty(inFd) && isatty(outFd);
    gRestore.fd = out_;
    gRestore.haveModes = modes_.isTerminal();
    gRestore.modes = modes_.saved();
    prepareRestore();
    gPreviousTerminate = std::set_terminate(restoreAndAbort);
    updateSize();
    takeEarlyInput();
}

PosixTerminal::~PosixTerminal() {
    restore();
    std::set_terminate(gPreviousTerminate);
    gRestore.fd = -1;
}

// Attributes reset, the cursor shown in its default shape where the model
// has it, then the saved modes.
void PosixTerminal::restore() {
    writeRestore();
    modes_.leave();
}

void PosixTerminal::prepareRestore() {
    // What was pushed for the keys is popped first. Before anything is
    // shown, the cursor stays where the shell left it; at the size notice it
    // goes below the notice.
    const int below = renderer_.rowBelowNotice();
    const std::string bytes = keyboard_.popBytes() +
                              (below != 0   ? Renderer::restoreSequence(CursorView{below, 1, CursorShape::Default})
                               : presented_ ? Renderer::restoreSequence(shownCursor_)
                                            : Renderer::restoreSequence());
    gRestore.length = std::min(bytes.size(), gRestore.bytes.size());
    std::memcpy(gRestore.bytes.data(), bytes.data(), gRestore.length);
}

// ---- Output ------------------------------------------------------------------

void PosixTerminal::present(const ScreenCells& cells, const CursorView& cursor) {
    serviceSignals(false);
    shownCells_ = cells;
    shownCursor_ = cursor;
    std::string bytes = renderer_.render(shownCells_, shownCursor_);
    if (!presented_ && asksTerminal_) {
        // With the first frame, in the same write: nothing waits for the
        // answers, which come in with the keys.
        bytes += KeyboardModes::kQuery;
        keyboard_.asked();
        decoder_.awaitReplies(true);
    }
    presented_ = true;
    writeAll(bytes);
    prepareRestore();
}

// The terminal's answers among the bytes read: once DA1 has come, what
// suits the terminal is pushed, and the way back pops it.
void PosixTerminal::takeReplies() {
    const std::vector<keyseq::TerminalReply> replies = decoder_.takeReplies();
    if (replies.empty() || !keyboard_.awaiting()) return;
    for (const keyseq::TerminalReply& reply : replies) {
        const std::string push = keyboard_.take(reply);
        if (!push.empty()) writeAll(push);
    }
    decoder_.awaitReplies(keyboard_.awaiting());
    prepareRestore();
}

void PosixTerminal::repaint() {
    if (!presented_) return;
    writeAll(renderer_.render(shownCells_, shownCursor_));
    prepareRestore();
}

void PosixTerminal::bell() { writeAll(seq::kBell); }

// A write cut short by a signal that ends the program is given up, so the
// end is never held up by a terminal that takes no output.
void PosixTerminal::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(out_, bytes.data(), bytes.size());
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

// ---- Signals and size --------------------------------------------------------

void PosixTerminal::serviceSignals(bool mayEnd) {
    bool resized = false;
    bool resumed = false;
    for (std::vector<int> arrived = signals_.take(); !arrived.empty(); arrived = signals_.take()) {
        for (int signo : arrived) {
            if (signo == SIGWINCH) resized = true;
            if (signo == SIGCONT) resumed = true;
            if (signo == SIGTSTP) {
                suspend();
                resumed = true;
            }
            if (SignalRelay::ends(signo) && endingSignal_ == 0) endingSignal_ = signo;
        }
    }
    if (resumed) {
        modes_.enter();
        writeAll(keyboard_.pushBytes());
        renderer_.forget();
    }
    if (resized || resumed) {
        updateSize();
        repaint();
    }
    if (mayEnd && endingSignal_ != 0) throw HostEnded{kExitSignalBase + endingSignal_};
}

// The terminal goes back to the shell as it was, and the process stops.
void PosixTerminal::suspend() {
    restore();
    signals_.stopProcess();
}

// A size the terminal does not report counts as 80 x 25.
void PosixTerminal::updateSize() {
    winsize size{};
    int rows = kRows;
    int cols = kCols;
    if (ioctl(modes_.fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        cols = size.ws_col;
    }
    renderer_.resize(rows, cols);
}

// ---- Input -------------------------------------------------------------------

// While the notice asks for a larger terminal, keys stay in the type-ahead.
bool PosixTerminal::keysHeldBack() const { return presented_ && renderer_.tooSmall(); }

std::string PosixTerminal::pollKey() {
    serviceSignals(true);
    readAvailable();
    expireEscape();
    return keysHeldBack() ? std::string() : typeAhead_.take();
}

std::string PosixTerminal::waitKey() {
    for (;;) {
        serviceSignals(true);
        if (!typeAhead_.empty() && !keysHeldBack()) return typeAhead_.take();
        waitForInput(std::nullopt);
    }
}

void PosixTerminal::pause(milliseconds length) {
    const auto until = Clock::now() + length;
    for (;;) {
        serviceSignals(true);
        const auto left = std::chrono::ceil<milliseconds>(until - Clock::now());
        if (left.count() <= 0) return;
        waitForInput(left);
    }
}

void PosixTerminal::discardTypeAhead() {
    readAvailable();
    typeAhead_.clear();
}

// Blocks until input, a signal, the end of an Esc wait or the limit.
void PosixTerminal::waitForInput(std::optional<milliseconds> limit) {
    std::optional<milliseconds> timeout = limit;
    if (decoder_.holding()) timeout = std::min(timeout.value_or(decoder_.waitLeft()), decoder_.waitLeft());
    std::array<pollfd, 2> fds{pollfd{signals_.fd(), POLLIN, 0}, pollfd{in_, POLLIN, 0}};
    const bool reading = typeAhead_.hasRoom();
    const int ready = poll(fds.data(), reading ? 2 : 1, timeout ? static_cast<int>(timeout->count()) : -1);
    if (ready > 0 && reading && fds[1].revents != 0) {
        if ((fds[1].revents & POLLIN) != 0) {
            readInput();
        } else {
            hangUp();  // POLLHUP, POLLERR or POLLNVAL with nothing to read
        }
    }
    expireEscape();
}

void PosixTerminal::readInput() {
    char buf[4096];
    const ssize_t n = read(in_, buf, sizeof buf);
    if (n > 0) {
        lastTick_ = Clock::now();
        queueKeys(decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n))));
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    hangUp();  // end of input, or an I/O error: the terminal is gone
}

// Keys typed before the terminal was taken went through its line
// discipline with the saved modes: Enter arrives as LF when they map CR to
// NL. Those bytes are read now and such an LF is Enter again. Nothing here
// ends the run; a hang-up is found again by the first wait.
void PosixTerminal::takeEarlyInput() {
    const bool crToNl = modes_.isTerminal() && (modes_.saved().c_iflag & ICRNL) != 0 &&
                        (modes_.saved().c_lflag & ICANON) != 0;
    char buf[4096];
    for (int reads = 0; reads < 16 && typeAhead_.hasRoom(); ++reads) {
        pollfd pfd{in_, POLLIN, 0};
        if (poll(&pfd, 1, 0) <= 0 || (pfd.revents & POLLIN) == 0) return;
        const ssize_t n = read(in_, buf, sizeof buf);
        if (n <= 0) return;
        if (crToNl) std::replace(buf, buf + n, '\n', '\r');
        queueKeys(decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n))));
    }
}

// Everything typed so far, without waiting, as far as the type-ahead has
// room; the rest waits in the terminal.
void PosixTerminal::readAvailable() {
    for (int reads = 0; reads < 64 && typeAhead_.hasRoom(); ++reads) {
        pollfd pfd{in_, POLLIN, 0};
        if (poll(&pfd, 1, 0) <= 0) return;
        if ((pfd.revents & POLLIN) == 0) hangUp();
        readInput();
    }
}

// Tells the decoder how much time has passed since it last heard; the part
// of a millisecond not yet told is kept for the next time.
void PosixTerminal::expireEscape() {
    const auto now = Clock::now();
    if (!decoder_.holding()) {
        lastTick_ = now;
        return;
    }
    const auto passed = std::chrono::floor<milliseconds>(now - lastTick_);
    lastTick_ += passed;
    queueKeys(decoder_.elapse(passed));
}

void PosixTerminal::queueKeys(const std::vector<std::string>& keys) {
    for (const auto& key : keys) typeAhead_.add(key, keysHeldBack());
    takeReplies();
}

void PosixTerminal::hangUp() const { throw HostEnded{kExitSignalBase + SIGHUP}; }

}  // namespace meridox
