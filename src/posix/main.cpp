// The program's entry on a POSIX system: the run drawn on and read from the
// controlling terminal, so that it works with standard input or output
// redirected. Without a terminal it says so and touches nothing.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#include "posix/PosixTerminal.h"
#include "setup/RunSetup.h"

namespace {

constexpr const char* kNeedsTerminal = "meridox: no terminal to draw on (it uses /dev/tty, at least 80x25)\n";

}  // namespace

int main() {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0 || !isatty(tty)) {
        std::fputs(kNeedsTerminal, stderr);
        return 1;
    }
    int status = 1;
    meridox::PosixFileSystem fileSystem;
    meridox::PosixFileHost files(fileSystem);
    try {
        // The terminal is handed back when this goes out of scope, before
        // the program exits with the run's status.
        meridox::PosixTerminal terminal(tty, tty);
        status = meridox::runProgram(terminal, files);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "meridox: %s\n", error.what());
        status = 1;
    }
    close(tty);
    return status;
}
