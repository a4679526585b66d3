#pragma once
// What a VT console needs of the host that carries its bytes: a stream to
// the terminal and back, the terminal's size, a clock, and the host's own
// happenings (a resize, a suspend, a resume, an end asked from outside).
// A POSIX terminal, a telnet or serial line, or a test's fake implements it;
// everything the terminal's bytes mean is the console's (VtConsole).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridox {

struct TerminalSize {
    int rows;
    int cols;
};

// What happened at the host since the console last looked.
struct HostEvent {
    enum class Kind {
        Resized,  // the terminal's size may have changed
        Suspend,  // the run is to stop for now: the console gives the terminal back, then calls stop()
        Resumed,  // the run goes on after a stop the console did not ask for
        End,      // the run must end with `status` at the next wait
    };
    Kind kind;
    int status = 0;
};

// What one read brought: the terminal's bytes ("" when nothing came in
// time or a host event cut the wait short), or the end of the terminal.
struct LinkInput {
    std::string bytes;
    // Set when the terminal is gone (hung up, closed): the run ends with it.
    std::optional<int> goneStatus;
};

class TerminalLink {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~TerminalLink() = default;

    // Sends every byte, unless the terminal is gone or an end has been asked
    // for while it would not take them: then the rest is given up quietly.
    virtual void write(std::string_view bytes) = 0;
    // Waits at most `within` (nullopt: for as long as it takes; zero: not at
    // all) for what the terminal sends, returning early when a host event
    // comes; one read's worth at a time.
    virtual LinkInput read(std::optional<std::chrono::milliseconds> within) = 0;
    // The same wait for host events alone: what the terminal sends stays
    // where it waits.
    virtual void idle(std::optional<std::chrono::milliseconds> within) = 0;
    // The host events since the last call, in order.
    virtual std::vector<HostEvent> events() = 0;
    // Stops the run until it is continued; the terminal has been given back.
    virtual void stop() = 0;

    // The terminal's size; nullopt when it does not say.
    virtual std::optional<TerminalSize> size() const = 0;
    virtual Clock::time_point now() const = 0;

    // The bytes that give the terminal back (the console keeps them up to
    // date); the host keeps a copy, to send also on an abnormal end.
    virtual void prepareGiveBack(std::string_view bytes) = 0;
    // Sends those bytes and puts the terminal's modes back as they were.
    virtual void giveBack() = 0;
    // Takes the terminal again after a stop (its modes for the run). A
    // terminal that has gone meanwhile cannot be taken: then the status the
    // run ends with, as a read would give it.
    [[nodiscard]] virtual std::optional<int> take() = 0;

    // Whether the keys read here are the terminal's own, so that the answers
    // to a query come back with them.
    virtual bool keysFromTerminal() const = 0;
    // Whether keys typed before the terminal was taken came through a line
    // mode that turned Enter into LF.
    virtual bool earlyEnterIsLf() const = 0;
    // Whether standard input and standard output are both this terminal.
    virtual bool stdioIsConsole() const = 0;
};

}  // namespace meridox
