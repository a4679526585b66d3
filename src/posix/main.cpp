// The program's entry on a POSIX system: the command line, then the run drawn
// on and read from the controlling terminal, so that it works with standard
// input or output redirected. Without a terminal it says so and touches
// nothing. Given options, it says on standard error what was written, once
// the terminal has been handed back.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"
#include "host/RunNotes.h"
#include "posix/DriveMap.h"
#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#include "posix/PosixTerminal.h"
#include "setup/RunSetup.h"

namespace {

constexpr const char* kNeedsTerminal = "meridox: no terminal to draw on (it uses /dev/tty, at least 80x25)\n";

int usageError(const std::string& message) {
    std::fputs(meridox::usageErrorText(message).c_str(), stderr);
    return meridox::kExitUsage;
}

struct Setting {
    meridox::HostOptions options;
    meridox::DriveMap drives;
    // Started with no arguments, the program ends as it always has: the
    // farewell screen cleared and nothing more said.
    bool notes = false;
};

int run(const Setting& setting) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0 || !isatty(tty)) {
        std::fputs(kNeedsTerminal, stderr);
        if (tty >= 0) close(tty);
        return 1;
    }
    int status = 1;
    meridox::PosixFileSystem fileSystem;
    meridox::PosixFileHost hostFiles(fileSystem, setting.drives);
    meridox::RecordingFileHost files(hostFiles);
    meridox::SetupAnswers answers;
    try {
        // The terminal is handed back when this goes out of scope, before
        // anything is said on standard error.
        meridox::PosixTerminal terminal(tty, tty, setting.options.charset);
        status = meridox::runProgram(terminal, files, &answers);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "meridox: %s\n", error.what());
        status = 1;
    }
    close(tty);
    if (setting.notes) {
        for (const std::string& line : meridox::runNotes(files.record(), answers, hostFiles)) {
            std::fputs(line.c_str(), stderr);
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Setting setting;
    try {
        const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        setting.options = meridox::parseCommandLine(args);
        if (setting.options.help) {
            std::fputs(meridox::usageText(meridox::DriveKind::Mapped).c_str(), stdout);
            return 0;
        }
        if (setting.options.version) {
            std::fputs(meridox::versionText().c_str(), stdout);
            return 0;
        }
        setting.drives = meridox::driveMapFor(setting.options);
        setting.notes = !args.empty();
    } catch (const meridox::UsageError& error) {
        return usageError(error.message);
    }
    return run(setting);
}
