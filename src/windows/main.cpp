// The program's entry on Windows: the run on the process's console, on the
// system's drives or on the DOSBox drives the command line maps.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Entry.h"
#include "host/DriveNotes.h"
#include "host/ScriptedRun.h"
#include "windows/WindowsDirectories.h"
#include "windows/HandleScript.h"
#include "setup/RunSetup.h"
#include "windows/WindowsConsole.h"
#include "windows/WindowsFileHost.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

class WindowsEntry final : public EntryHost {
public:
    DriveKind driveKind() const override { return DriveKind::System; }
    // Without --drive and --dosbox the drives are the system's own; with
    // them (a board that runs in DOSBox), the mapped directories.
    void useOptions(const HostOptions& options) override {
        if (!options.drives.empty() || !options.dosboxConfigs.empty()) {
            WindowsDirectories directories;
            table_ = driveTableFor(options.dosboxConfigs, options.drives, directories);
        }
        files_.emplace(fileSystem_, table_.map());
    }
    FileHost& files() override { return *files_; }
    DosLookup& lookup() override { return *files_; }
    std::vector<std::string> driveList() override {
        return table_.empty() ? files_->driveList() : driveListing(table_);
    }
    std::vector<std::string> driveNotes(const FileRecord& file) override { return drivesNotes(table_, file); }
    int runOnConsole(const HostOptions& options, FileHost& files, SetupAnswers& answers, ScriptRecord& record) override {
        const ConsoleRun run = [&](ConsoleHost& console) { return runProgram(console, files, &answers); };
        // Standard input a file or a pipe: its bytes are the keys, as a
        // terminal would send them, drawn on the console when there is one.
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        if (input != nullptr && input != INVALID_HANDLE_VALUE && !GetConsoleMode(input, &mode)) {
            HandleScript script(input);
            std::optional<WindowsConsole> console = displayIfAny<WindowsConsole>();
            return runScripted(script, console ? &*console : nullptr, options.charset, run, &record);
        }
        // Handed back when this returns, before anything is said on
        // standard error.
        WindowsConsole console;
        return run(console);
    }

private:
    DriveTable table_;
    WindowsFileSystem fileSystem_;
    std::optional<WindowsFileHost> files_;
};

}  // namespace
}  // namespace meridox

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) texts.push_back(meridox::utf8Of(std::wstring_view(argv[i])));
    const std::vector<std::string_view> args(texts.begin(), texts.end());
    meridox::WindowsEntry host;
    return meridox::runEntry(args, host);
}
