/*
 * Drives a program from the master side of its pseudo-terminal: keys are written there, and output
 * read from it is kept whole in output_ and fed to the emulated screen. The waiting methods all go
 * through readOnce(), which also sends the terminal's answers, either the emulator's replies or
 * the test's own pieces at their times. No thread runs in the background, so output and answers
 * move only during these calls. The exit status is collected once, in running(), and kept in
 * exit_.
 */
#include "support/PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <thread>
#include <utility>

namespace meridox::test {
namespace {

using std::chrono::milliseconds;

// The text of the differences is itself the result: the modes are equal when nothing was written.
// Line speeds are not compared.
bool sameModes(const termios& a, const termios& b, std::string* why) {
    std::ostringstream s;
    if (a.c_iflag != b.c_iflag) s << " iflag " << std::hex << a.c_iflag << "->" << b.c_iflag;
    if (a.c_oflag != b.c_oflag) s << " oflag " << std::hex << a.c_oflag << "->" << b.c_oflag;
    if (a.c_cflag != b.c_cflag) s << " cflag " << std::hex << a.c_cflag << "->" << b.c_cflag;
    if (a.c_lflag != b.c_lflag) s << " lflag " << std::hex << a.c_lflag << "->" << b.c_lflag;
    for (std::size_t i = 0; i < NCCS; ++i) {
        // std::dec undoes the std::hex a flag above may have left on the stream; int() prints the
        // character's code.
        if (a.c_cc[i] != b.c_cc[i]) s << std::dec << " cc[" << i << "] " << int(a.c_cc[i]) << "->" << int(b.c_cc[i]);
    }
    if (why != nullptr) *why = s.str();
    return s.str().empty();
}

// The answers cut into pieces at the places given, each with its time from
// the query.
std::vector<AnswerPiece> piecesOf(const PtyOptions& o) {
    std::vector<AnswerPiece> pieces;
    // An empty answer yields no pieces, yet ownAnswers_ is still true, so the terminal stays
    // silent.
    if (!o.answers || o.answers->empty()) return pieces;
    std::size_t from = 0;
    milliseconds at = o.answersAfter;
    // Cuts are offsets into the whole answer, ascending and not past its end, where substr would
    // throw. "abcdef" cut at 2 and 4, after 100 ms with a gap of 50, gives "ab" at 100, "cd" at
    // 150 and "ef" at 200.
    for (const std::size_t cut : o.answersCutAt) {
        pieces.push_back({o.answers->substr(from, cut - from), at});
        from = cut;
        at += o.answersGap;
    }
    pieces.push_back({o.answers->substr(from), at});
    return pieces;
}

}  // namespace

PtySession::PtySession(const std::string& binary, PtyOptions options)
    : screen_(options.rows, options.cols), ownAnswers_(options.answers.has_value()), answers_(piecesOf(options)) {
    PtyStart start;
    start.argv = options.launcher;
    start.rows = options.rows;
    start.cols = options.cols;
    start.workdir = options.workdir;
    start.stdoutPath = options.stdoutPath;
    start.stderrPath = options.stderrPath;
    start.stdinFromNull = options.stdinFromNull;
    start.stdinPath = options.stdinPath;
    start.holdTerminal = options.holdTerminal;
    start.environment = options.environment;
    // The order is launcher, binary, arguments; without a launcher the binary becomes argv[0].
    start.argv.push_back(binary);
    start.argv.insert(start.argv.end(), options.args.begin(), options.args.end());
    const PtyChildProcess child = startInPty(start);
    master_ = child.master;
    pid_ = child.pid;
    before_ = child.modes;
    slave_ = child.slave;
}

PtySession::~PtySession() {
    // Once exit_ is set the pid has been reaped and may belong to another process, so it must not
    // be killed.
    if (!exit_ && pid_ > 0) killAndReap(pid_);
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

// A write may take only part of the bytes, so the rest is offered again. It can block while the
// terminal's input buffer is full.
void PtySession::type(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the program has gone; nothing reads the keys
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::size_t PtySession::typeWhileReading(std::string_view bytes, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const std::size_t size = bytes.size();
    while (!bytes.empty() && master_ >= 0) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{master_, POLLIN | POLLOUT, 0};
        if (poll(&pfd, 1, static_cast<int>(std::min(left, milliseconds{50}).count())) <= 0) continue;
        // Output is drained before writing, since a program blocked on its own output would not
        // get to reading keys.
        if ((pfd.revents & POLLIN) != 0) readOnce(milliseconds{0});
        if ((pfd.revents & POLLOUT) == 0) {
            if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
            continue;
        }
        // A write of what the terminal's input buffer takes without blocking.
        const int flags = fcntl(master_, F_GETFL);
        // Non-blocking for this one write only: type() would take EAGAIN for the program's end and
        // drop the remaining bytes.
        fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        const ssize_t n = ::write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 1024));
        fcntl(master_, F_SETFL, flags);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            readOnce(milliseconds{5});  // the buffer is full: give the program time to read
        } else if (n < 0 && errno != EINTR) {
            break;  // the program has gone
        }
    }
    // Written bytes were cut from the front: of 3000, two writes of 1024 leave 952, and 2048 is
    // returned.
    return size - bytes.size();
}

// One read of whatever output there is, waiting up to the timeout. False
// when nothing came (or the terminal's other side has closed).
bool PtySession::readOnce(milliseconds timeout) {
    if (master_ < 0) {
        std::this_thread::sleep_for(std::min(timeout, milliseconds{10}));
        return false;
    }
    answer();
    pollfd pfd{master_, POLLIN, 0};
    // The wait may be cut short by a due answer, so a false return does not mean the full timeout
    // has passed.
    const int ready = poll(&pfd, 1, static_cast<int>(untilNextAnswer(timeout).count()));
    if (ready <= 0) {
        answer();
        return false;
    }
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) {
        // EIO: every slave descriptor is closed. Wait instead of spinning.
        std::this_thread::sleep_for(std::min(timeout, milliseconds{10}));
        return false;
    }
    output_.append(buf, static_cast<std::size_t>(n));
    screen_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
    const std::string replies = screen_.takeReplies();
    if (!ownAnswers_) type(replies);
    // The whole output is searched, not just this read, so a query split over two reads is found.
    // Only the first one starts the clock.
    if (ownAnswers_ && !askedAt_ && output_.find("\x1b[c") != std::string::npos) askedAt_ = Clock::now();
    answer();
    return true;
}

// The pieces of the answers whose time has come.
void PtySession::answer() {
    if (!askedAt_) return;
    // Several pieces may have come due since the last call: with pieces at 100, 150 and 200 ms, a
    // call at 160 sends the first two, in order.
    while (!answers_.empty() && Clock::now() >= *askedAt_ + answers_.front().after) {
        type(answers_.front().bytes);
        answers_.erase(answers_.begin());
    }
}

// A wait for output that ends when the next piece of the answers is due.
milliseconds PtySession::untilNextAnswer(milliseconds timeout) const {
    if (!askedAt_ || answers_.empty()) return timeout;
    // Rounded up, because a remainder under a millisecond cut to 0 would make poll return at once
    // and the caller spin. An overdue piece gives 0.
    const auto due = std::chrono::ceil<milliseconds>(*askedAt_ + answers_.front().after - Clock::now());
    return std::clamp(due, milliseconds{0}, timeout);
}

bool PtySession::waitFor(const std::function<bool(const VtermScreen&)>& done, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The predicate is tried before the clock, so a screen that already fits succeeds even with no
    // time left.
    while (!done(screen_)) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        readOnce(std::min(left, milliseconds{50}));
    }
    return true;
}

bool PtySession::waitForText(std::string_view text, milliseconds timeout) {
    return waitFor([text](const VtermScreen& s) { return s.contains(text); }, timeout);
}

void PtySession::settle(milliseconds quiet, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Each read that brings output starts the quiet time anew. The limit is checked between reads,
    // so the last wait can overrun it.
    while (Clock::now() < deadline && readOnce(quiet)) {
    }
}

void PtySession::pump(milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        // The result is ignored: unlike settle(), silence does not end the wait.
        readOnce(left);
    }
}

void PtySession::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // The emulator takes the new size too, so the redraw after SIGWINCH lands on a matching grid.
    // Older output still unread is also fed to the new size.
    screen_.resize(rows, cols);
    if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::signal(int signo) {
    if (!exit_) kill(pid_, signo);
}

void PtySession::hangUp() {
    if (master_ >= 0) close(master_);
    // With -1, later typing does nothing, readOnce() only sleeps and modesNow() returns zeroed
    // modes.
    master_ = -1;
}

bool PtySession::running() {
    if (exit_) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    // waitpid gives the status only once, hence exit_: exit code 3 is kept as 3, death by SIGTERM
    // as -15.
    if (done == pid_) exit_ = exitCodeOf(status);
    return !exit_;
}

// Output is read between the checks, since a program blocked on a full terminal could not reach
// its end.
std::optional<int> PtySession::waitExit(milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running() && Clock::now() < deadline) readOnce(milliseconds{10});
    // Take the last output the program wrote before it ended.
    if (exit_) {
        while (readOnce(milliseconds{0})) {
        }
    }
    return exit_;
}

// Read as the next program would once it takes the terminal raw: every
// byte waiting, a line not ended too; once the far end has sent all its
// answers, and the terminal has passed them on.
std::string PtySession::leftInput() {
    if (slave_ < 0) return {};
    while (askedAt_ && !answers_.empty()) readOnce(milliseconds{50});
    std::this_thread::sleep_for(milliseconds{50});
    termios held{};
    tcgetattr(slave_, &held);
    termios raw = held;
    // Without ICANON an unfinished line can be read too, and VMIN and VTIME of 0 make read return
    // 0 when nothing waits, which ends the loop.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // TCSANOW leaves the waiting input in place; TCSAFLUSH would discard it.
    tcsetattr(slave_, TCSANOW, &raw);
    std::string left;
    char buf[256];
    for (ssize_t n; (n = ::read(slave_, buf, sizeof buf)) > 0;) left.append(buf, static_cast<std::size_t>(n));
    // The modes are put back so that a later modesRestored() still judges the program's own
    // changes.
    tcsetattr(slave_, TCSANOW, &held);
    return left;
}

termios PtySession::modesNow() const {
    termios now{};
    if (master_ >= 0) tcgetattr(master_, &now);
    return now;
}

bool PtySession::modesRestored(std::string* why) const { return sameModes(before_, modesNow(), why); }

}  // namespace meridox::test
