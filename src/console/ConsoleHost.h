#pragma once
// The one seam between the console and whatever shows its cells and delivers
// its keys: a terminal or the Windows console in the program, a scripted
// host in tests. Each host is made at the program's entry and handed in.
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/Screen.h"

namespace meridox {

class ConsoleHost {
public:
    virtual ~ConsoleHost() = default;

    // Make the terminal show these cells and this cursor. Called before every
    // wait for a key, before the bell and at the end; never per glyph.
    virtual void present(const ScreenCells& cells, const CursorView& cursor) = 0;

    // Key codes: one byte for a character, or 0 followed by a PC scan code.
    // pollKey returns "" at once when nothing is waiting; waitKey blocks.
    virtual std::string pollKey() = 0;
    virtual std::string waitKey() = 0;

    virtual void bell() = 0;
    virtual void discardTypeAhead() = 0;
    virtual void pause(std::chrono::milliseconds length) = 0;

    // True when standard input and standard output are both the console.
    virtual bool stdioIsConsole() const = 0;

    // An answer to this question is about to be read (again, when the last
    // one was refused). A key script keeps it for its record; a keyboard
    // has no use for it.
    virtual void asking(std::string_view question) { (void)question; }
};

}  // namespace meridox

namespace meridox {

// Thrown by a host when the run cannot go on: the terminal hung up, or a
// signal asked the program to end. The entry returns the status it carries
// without running any end sequence.
struct HostEnded {
    int status;
};

// Thrown by a host whose keys come from a script when the script has no
// more: an any-key prompt passes on its own, a question that still needs an
// answer ends the run. The question is named on the way out.
struct InputEnded {
    std::string question;
};

// Thrown by a host that has no console or terminal to draw on: the run
// cannot start. The message says what was looked for.
struct NoConsole : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace meridox
