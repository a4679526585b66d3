// The terminal host on a pseudo-terminal pair, for what needs a real
// terminal: raw mode and its undoing, keys typed before the start through
// the line discipline, the time limit of a wait, input left unread beyond
// the type-ahead, the signals (resize, resume, the ends) and the hang-up,
// and the terminal given back through its descriptor. What the console
// makes of the bytes is tested over a fake link in tests/terminal.
#include "posix/PosixTerminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/KeyCodes.h"
#include "support/VtermScreen.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

ScreenCells sampleCells() {
    ScreenCells cells;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            cells.at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r + c) % 26), Attribute::make(c % 16, r % 8, false)};
        }
    }
    return cells;
}

// Reads the master side all the time, as a terminal would, so that a large
// write by the host never blocks on a full buffer; and answers the keyboard
// query's DA1 at once, as every terminal does, so that no way out waits for it.
class MasterReader {
public:
    explicit MasterReader(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~MasterReader() {
        stop_ = true;
        thread_.join();
    }
    // What has arrived, once nothing more has come for `quiet`.
    std::string take(milliseconds quiet = milliseconds{60}) {
        std::size_t seen = size();
        for (;;) {
            std::this_thread::sleep_for(quiet);
            const std::size_t now = size();
            if (now == seen) break;
            seen = now;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(data_, std::string());
    }

private:
    std::size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return data_.size();
    }
    void run() {
        char buf[8192];
        while (!stop_) {
            pollfd pfd{fd_, POLLIN, 0};
            if (poll(&pfd, 1, 10) <= 0) continue;
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) {
                std::this_thread::sleep_for(milliseconds{5});
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            data_.append(buf, static_cast<std::size_t>(n));
            if (!answered_ && data_.find("\x1b[c") != std::string::npos) {
                answered_ = true;
                const std::string_view da1 = "\x1b[?1;2c";
                if (write(fd_, da1.data(), da1.size()) < 0) continue;
            }
        }
    }
    int fd_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string data_;
    bool answered_ = false;
    std::thread thread_;
};

class PosixTerminalTest : public ::testing::Test {
protected:
    void SetUp() override { openPair(); }
    void TearDown() override { closePair(); }

    void openPair() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
        ASSERT_EQ(tcgetattr(slave_, &before_), 0);
        reader_ = std::make_unique<MasterReader>(master_);
    }
    void closePair() {
        terminal_.reset();
        reader_.reset();
        if (master_ >= 0) close(master_);
        master_ = -1;
        close(slave_);
    }

    PosixTerminal& start() {
        terminal_ = std::make_unique<PosixTerminal>(slave_, slave_);
        return *terminal_;
    }
    void type(std::string_view bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        pollfd pfd{slave_, POLLIN, 0};
        poll(&pfd, 1, 1000);  // the pseudo-terminal passes input on asynchronously
    }
    // What the host has written since the last call.
    std::string output() { return reader_->take(); }
    void hangUp() {
        reader_.reset();
        close(master_);
        master_ = -1;
    }
    void setSize(int rows, int cols) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        ioctl(master_, TIOCSWINSZ, &size);
        raise(SIGWINCH);  // the pair is no controlling terminal, so the kernel sends none
    }
    termios modesNow() const {
        termios now{};
        tcgetattr(slave_, &now);
        return now;
    }

    int master_ = -1;
    int slave_ = -1;
    termios before_{};
    std::unique_ptr<MasterReader> reader_;
    std::unique_ptr<PosixTerminal> terminal_;
};

TEST_F(PosixTerminalTest, RawModeWhileRunningAndTheModesBackAfter) {
    start();
    const termios raw = modesNow();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    terminal_.reset();
    EXPECT_TRUE(sameModes(modesNow(), before_));
}

TEST_F(PosixTerminalTest, KeysTypedBeforeTheStartAreKept) {
    type("ab\r");  // in the terminal's line mode, which turns CR into LF
    PosixTerminal& t = start();
    EXPECT_EQ(t.pollKey(), "a");
    EXPECT_EQ(t.pollKey(), "b");
    EXPECT_EQ(t.pollKey(), std::string(1, keys::kEnter));
    EXPECT_EQ(t.pollKey(), "");
}

TEST_F(PosixTerminalTest, KeysThatSignalsAndFlowControlWouldTakeArriveAsKeys) {
    PosixTerminal& t = start();
    type("\x03\x13\x11\x1a\x16\x0f\x1c");
    for (char expected : {'\x03', '\x13', '\x11', '\x1a', '\x16', '\x0f', '\x1c'}) {
        EXPECT_EQ(t.waitKey(), std::string(1, expected)) << int(expected);
    }
}

// The Esc wait on the real clock: the wait for more bytes ends in time.
TEST_F(PosixTerminalTest, ALoneEscEndsItsWaitOnTheRealClock) {
    PosixTerminal& t = start();
    type("\x1b[1;5D");
    EXPECT_EQ(t.waitKey(), keys::extended(keys::kCtrlLeft));
    type("\x1b");
    EXPECT_EQ(t.waitKey(), std::string(1, keys::kEsc)) << "the wait ends and Esc is Esc";
}

// Beyond the type-ahead's limit typed input stays where it waits: a poll
// reads no further, nor does a pause, and every key still comes, in order.
// The keys come through a pipe here, whose bytes are all there at once.
TEST_F(PosixTerminalTest, APollReadsNoFurtherThanTheTypeAheadHolds) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::string typed;
    for (int i = 0; i < 20000; ++i) typed += static_cast<char>('a' + i % 26);
    ASSERT_EQ(write(pipeFds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    {
        PosixTerminal t(pipeFds[0], slave_);
        EXPECT_EQ(t.pollKey(), "a");
        int unread = 0;
        ASSERT_EQ(ioctl(pipeFds[0], FIONREAD, &unread), 0);
        EXPECT_GE(unread, static_cast<int>(typed.size() - TypeAhead::kLimit - 4096))
            << "read at most what one read brings past the limit";
        t.pause(milliseconds{20});
        int unreadAfter = 0;
        ASSERT_EQ(ioctl(pipeFds[0], FIONREAD, &unreadAfter), 0);
        EXPECT_EQ(unreadAfter, unread) << "a wait with the type-ahead full reads nothing";
        std::string got = "a";
        for (std::size_t i = 1; i < typed.size(); ++i) got += t.waitKey();
        EXPECT_EQ(got, typed);
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
}

// SIGWINCH is a resize: the size is read from the terminal again.
TEST_F(PosixTerminalTest, SigwinchBringsTheNewSize) {
    PosixTerminal& t = start();
    t.present(sampleCells(), CursorView{});
    output();
    setSize(20, 70);
    type("k");
    EXPECT_EQ(t.pollKey(), "") << "keys wait while the notice is up";
    EXPECT_NE(output().find(kSizeNotice), std::string::npos);
    setSize(25, 80);
    EXPECT_EQ(t.pollKey(), "k");
    test::VtermScreen screen(25, 80);
    screen.feed("\x1b[2J");
    screen.feed(output());
    std::string why;
    EXPECT_TRUE(screen.matches(sampleCells(), &why)) << "repainted in full: " << why;
}

// SIGCONT (a stop the program did not ask for, ended): raw mode again,
// whatever the shell left, and the screen repainted.
TEST_F(PosixTerminalTest, SigcontTakesTheTerminalAgainAndRepaints) {
    PosixTerminal& t = start();
    t.present(sampleCells(), CursorView{});
    output();
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &before_), 0);
    raise(SIGCONT);
    EXPECT_EQ(t.pollKey(), "");
    EXPECT_EQ(modesNow().c_lflag & (ECHO | ICANON), 0u);
    test::VtermScreen screen(25, 80);
    screen.feed("\x1b[2J");
    screen.feed(output());
    std::string why;
    EXPECT_TRUE(screen.matches(sampleCells(), &why)) << "repainted in full: " << why;
}

TEST_F(PosixTerminalTest, SignalsEndTheWaitWith128PlusTheirNumber) {
    for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        PosixTerminal& t = start();
        raise(signo);
        try {
            t.waitKey();
            ADD_FAILURE() << "no end after signal " << signo;
        } catch (const HostEnded& ended) {
            EXPECT_EQ(ended.status, 128 + signo);
        }
        terminal_.reset();
        EXPECT_TRUE(sameModes(modesNow(), before_)) << signo;
    }
}

TEST_F(PosixTerminalTest, EndOfInputIsAHangUp) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    terminal_ = std::make_unique<PosixTerminal>(fds[0], slave_);
    close(fds[1]);
    try {
        terminal_->waitKey();
        ADD_FAILURE() << "no end at end of input";
    } catch (const HostEnded& ended) {
        EXPECT_EQ(ended.status, 128 + SIGHUP);
    }
    terminal_.reset();
    close(fds[0]);
    EXPECT_TRUE(sameModes(modesNow(), before_));
}

TEST_F(PosixTerminalTest, ClosedTerminalIsAHangUp) {
    PosixTerminal& t = start();
    hangUp();
    try {
        t.waitKey();
        ADD_FAILURE() << "no end after the hang-up";
    } catch (const HostEnded& ended) {
        EXPECT_EQ(ended.status, 128 + SIGHUP);
    }
}

// A hang-up of the controlling terminal brings SIGHUP and SIGCONT, in
// either order and before or after the program sees the terminal gone: a
// resume cannot take a terminal that has hung up, and whichever comes first
// ends the run with 128 + SIGHUP at the next wait, never at a frame shown
// meanwhile; the way out gives back what it can.
TEST_F(PosixTerminalTest, AHangUpEndsTheRunWhateverOrderItsSignalsCome) {
    const struct {
        const char* what;
        std::vector<int> signals;
    } orders[] = {
        {"no signal", {}},
        {"SIGCONT alone", {SIGCONT}},
        {"SIGHUP, then SIGCONT", {SIGHUP, SIGCONT}},
        {"SIGCONT, then SIGHUP", {SIGCONT, SIGHUP}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        PosixTerminal& t = start();
        t.present(sampleCells(), CursorView{});
        hangUp();
        for (const int signo : order.signals) raise(signo);
        EXPECT_NO_THROW(t.present(sampleCells(), CursorView{23, 1, CursorShape::Hidden}));
        try {
            t.waitKey();
            ADD_FAILURE() << "no end after the hang-up";
        } catch (const HostEnded& ended) {
            EXPECT_EQ(ended.status, 128 + SIGHUP);
        }
        EXPECT_NO_THROW(terminal_.reset());
        closePair();
        openPair();
    }
}

TEST_F(PosixTerminalTest, HandsTheTerminalBackWithTheCursorWhereTheModelHasIt) {
    PosixTerminal& t = start();
    EXPECT_FALSE(t.stdioIsConsole()) << "the test's standard streams are not this terminal";
    t.present(sampleCells(), CursorView{23, 1, CursorShape::Hidden});
    test::VtermScreen screen(25, 80);
    screen.feed(output());
    EXPECT_FALSE(screen.cursorVisible());
    terminal_.reset();
    screen.feed(output());
    EXPECT_TRUE(screen.cursorVisible());
    EXPECT_EQ(screen.cursorRow(), 23);
    EXPECT_EQ(screen.cursorCol(), 1);
    EXPECT_EQ(screen.cursorShape(), 1);
}

}  // namespace
}  // namespace meridox
