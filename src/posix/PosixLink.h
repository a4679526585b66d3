#pragma once
// A POSIX terminal as the VT console's link: its bytes read from and
// written to the descriptors given (the program passes /dev/tty, tests a
// pseudo-terminal), its modes raw while the program runs (RawMode), its
// size from the kernel, and the signals relayed to the console's waits.
//
// Waiting blocks in poll(2) on the terminal and the signal pipe, so it costs
// no CPU. SIGWINCH is a resize; SIGTSTP a suspend, which stops the process
// once the terminal has been given back; SIGCONT a resume. SIGTERM, SIGHUP,
// SIGINT and SIGQUIT end the run with status 128 + the signal number, and a
// hang-up of the terminal with 128 + SIGHUP, whichever way it shows first (a
// read that finds the terminal gone, or raw mode refused on the resume the
// hang-up brings with SIGHUP). What gives the terminal back is
// kept ready, so that a run that terminates abnormally gives it back too.
#include <optional>
#include <string_view>
#include <vector>

#include "posix/RawMode.h"
#include "posix/SignalRelay.h"
#include "terminal/TerminalLink.h"

namespace meridox {

// Where the run's keys come from: the terminal itself, or a key script
// (the terminal then only shows the screens and hears a typed Ctrl+C, and
// is asked nothing, as its answers would come back with no keys to read).
enum class KeySource { Terminal, Script };

class PosixLink : public TerminalLink {
public:
    // Keys are read from inFd, the screen written to outFd; the terminal's
    // modes and size are those of outFd (or of inFd when outFd is no
    // terminal). The descriptors stay open; the caller closes them.
    PosixLink(int inFd, int outFd, KeySource keys = KeySource::Terminal);
    ~PosixLink() override;
    PosixLink(const PosixLink&) = delete;
    PosixLink& operator=(const PosixLink&) = delete;

    void write(std::string_view bytes) override;
    LinkInput read(std::optional<std::chrono::milliseconds> within) override;
    void idle(std::optional<std::chrono::milliseconds> within) override;
    std::vector<HostEvent> events() override;
    void stop() override { signals_.stopProcess(); }

    std::optional<TerminalSize> size() const override;
    Clock::time_point now() const override { return Clock::now(); }

    void prepareGiveBack(std::string_view bytes) override;
    void giveBack() override;
    [[nodiscard]] std::optional<int> take() override;

    bool keysFromTerminal() const override { return keysFromTerminal_; }
    bool earlyEnterIsLf() const override;
    bool stdioIsConsole() const override { return stdioIsConsole_; }

private:
    LinkInput readInput();

    int in_;
    int out_;
    SignalRelay signals_;
    RawMode modes_;
    bool keysFromTerminal_ = false;
    bool stdioIsConsole_ = false;
};

}  // namespace meridox
