// The program's entry on a POSIX system: the run drawn on and read from the
// controlling terminal, on the drives the command line maps; with standard
// input redirected, its keys read from there and drawn on the terminal if
// there is one. Standard input a terminal but no terminal to draw on: it
// says so and touches nothing.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Entry.h"
#include "host/DosboxAuto.h"
#include "host/DriveNotes.h"
#include "host/ScriptedRun.h"
#include "posix/DosboxProcesses.h"
#include "posix/FdScript.h"
#include "posix/PosixDirectories.h"
#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#include "posix/PosixImageFiles.h"
#include "posix/PosixTerminal.h"
#include "setup/RunSetup.h"

namespace meridox {
namespace {

// The controlling terminal, closed when the run is over.
class ControllingTerminal {
public:
    ControllingTerminal() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (fd_ >= 0 && isatty(fd_)) return;
        if (fd_ >= 0) close(fd_);
        throw NoConsole("no terminal to draw on (it uses /dev/tty, at least 80x25)");
    }
    ~ControllingTerminal() { close(fd_); }
    ControllingTerminal(const ControllingTerminal&) = delete;
    ControllingTerminal& operator=(const ControllingTerminal&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// How the terminal erases, as the environment tells: GNU screen (TERM
// screen or screen.*, screen-256color and the like) erases in its default
// colours; tmux, which may say screen too, sets TMUX and erases in the
// current colour, as nearly every other terminal does.
Erase terminalErase() {
    const char* term = std::getenv("TERM");
    const bool screen = term != nullptr && std::string_view(term).starts_with("screen");
    return screen && std::getenv("TMUX") == nullptr ? Erase::Uncoloured : Erase::InColour;
}

// A console on the controlling terminal: opened before the console and
// closed after it is handed back.
struct TerminalOnTty {
    TerminalOnTty(Charset charset, KeySource keys, CodePage codePage)
        : terminal(tty.fd(), tty.fd(), charset, keys, terminalErase(), codePage) {}
    ControllingTerminal tty;
    PosixTerminal terminal;
};

// Standard input a file or a pipe: its bytes are the keys, drawn on the
// controlling terminal when there is one. A function of its own, so that
// its buffers are not in the interactive run's frame, under all the rest of
// that run's stack.
[[gnu::noinline]] int runFromInput(const HostOptions& options, const ConsoleRun& run, const CodePage& codePage,
                                   ScriptRecord& record) {
    FdScript script(STDIN_FILENO);
    std::optional<TerminalOnTty> tty = displayIfAny<TerminalOnTty>(options.charset, KeySource::Script, codePage);
    return runScripted(script, tty ? &tty->terminal : nullptr, options.charset, run, codePage, &record);
}

class PosixEntry final : public EntryHost {
public:
    DriveKind driveKind() const override { return DriveKind::Mapped; }
    void useOptions(const HostOptions& options) override {
        unmapped_ = noDriveOptions(options);
        // The files read, --dosbox-auto's first: a DOSBox running with one
        // of them is told of in the notes.
        dosboxConfigs_ = dosboxFilesFor(options, directories_.dosboxFolders(), directories_);
        table_ = driveTableFor(dosboxConfigs_, options.drives, directories_, dosboxKindFor(options));
        files_.emplace(fileSystem_, table_.map(), startPlaceOf(table_), table_.naming, !table_.longNames.empty());
        images_.emplace(*files_, *files_, imageFiles_, table_);
        notesTable_ = images_->forNotes(table_);
    }
    FileHost& files() override { return *images_; }
    DosLookup& lookup() override { return *images_; }
    std::vector<std::string> driveList() override {
        if (table_.empty() && table_.images.empty()) return {"C: / (no drive map: the host's root directory)\n"};
        return images_->listing(table_);
    }
    std::vector<std::string> driveNotes(const FileRecord& file) override {
        std::vector<std::string> notes = drivesNotes(notesTable_, file);
        if (file.written) {
            for (std::string& line : rescanNotes("/proc", dosboxConfigs_, file.dosName)) notes.push_back(std::move(line));
        }
        if (!unmapped_) return notes;
        const std::vector<std::string> found = dosboxAutoNotes(directories_.dosboxFolders(), directories_);
        notes.insert(notes.end(), found.begin(), found.end());
        return notes;
    }
    int runOnConsole(const HostOptions& options, FileHost& files, SetupAnswers& answers, ScriptRecord& record) override {
        const ConsoleRun run = [&](ConsoleHost& console) { return runProgram(console, files, &answers); };
        const CodePage codePage = options.codePage.value_or(CodePage());
        if (!isatty(STDIN_FILENO)) return runFromInput(options, run, codePage, record);
        // Handed back when this returns, before anything is said on
        // standard error.
        TerminalOnTty tty(options.charset, KeySource::Terminal, codePage);
        const int status = run(tty.terminal);
        record.typedRefused = tty.terminal.refusedCharacters();
        return status;
    }

private:
    PosixDirectories directories_;
    bool unmapped_ = true;
    DriveTable table_;
    std::vector<std::string> dosboxConfigs_;
    DriveTable notesTable_;
    PosixFileSystem fileSystem_;
    std::optional<PosixFileHost> files_;
    PosixImageFiles imageFiles_;
    std::optional<ImageDrives> images_;
};

}  // namespace
}  // namespace meridox

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    meridox::PosixEntry host;
    return meridox::runEntry(args, host);
}
