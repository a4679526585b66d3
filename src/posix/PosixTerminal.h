#pragma once
// The console host of the program: the 80 x 25 screen shown on a POSIX
// terminal and its keys read from it. It works on the descriptors it is
// given (the program passes /dev/tty, tests a pseudo-terminal), takes the
// terminal into raw mode, and hands it back as it found it on every way out.
//
// Waiting blocks in poll(2) on the terminal and the signal pipe, so it costs
// no CPU. A resize repaints the whole screen; a terminal smaller than
// 80 x 25 shows a notice instead and keys wait in the type-ahead meanwhile.
// SIGTSTP gives the terminal back and stops; SIGCONT takes it again and
// repaints. SIGTERM, SIGHUP, SIGINT, SIGQUIT and a hang-up of the terminal
// end the run: the wait throws HostEnded with status 128 + the signal number
// (128 + SIGHUP for a hang-up).
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/ConsoleHost.h"
#include "console/TypeAhead.h"
#include "keys/KeyDecoder.h"
#include "terminal/KeyboardModes.h"
#include "posix/RawMode.h"
#include "terminal/Renderer.h"
#include "posix/SignalRelay.h"

namespace meridox {

class PosixTerminal : public ConsoleHost {
public:
    // Keys are read from inFd, the screen written to outFd; the terminal's
    // modes and size are those of outFd (or of inFd when outFd is no
    // terminal). The descriptors stay open; the caller closes them. The
    // character set is the terminal's: what its cells are sent as and what
    // its typed bytes 128-255 are.
    PosixTerminal(int inFd, int outFd, Charset charset = Charset::Utf8);
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    void present(const ScreenCells& cells, const CursorView& cursor) override;
    std::string pollKey() override;
    std::string waitKey() override;
    void bell() override;
    void discardTypeAhead() override;
    void pause(std::chrono::milliseconds length) override;
    bool stdioIsConsole() const override { return stdioIsConsole_; }

private:
    using Clock = std::chrono::steady_clock;

    void serviceSignals(bool mayEnd);
    void suspend();
    void updateSize();
    void repaint();
    void waitForInput(std::optional<std::chrono::milliseconds> limit);
    void readInput();
    void takeEarlyInput();
    void readAvailable();
    void expireEscape();
    void queueKeys(const std::vector<std::string>& keys);
    void takeReplies();
    bool keysHeldBack() const;
    [[noreturn]] void hangUp() const;
    void writeAll(std::string_view bytes);
    void prepareRestore();
    void restore();

    int in_;
    int out_;
    SignalRelay signals_;
    RawMode modes_;
    Renderer renderer_;
    KeyDecoder decoder_;
    KeyboardModes keyboard_;
    bool asksTerminal_ = false;
    TypeAhead typeAhead_;
    ScreenCells shownCells_;
    CursorView shownCursor_;
    bool presented_ = false;
    int endingSignal_ = 0;
    Clock::time_point lastTick_ = Clock::now();
    bool stdioIsConsole_ = false;
};

}  // namespace meridox
