// The program's entry on Windows: the run on the process's console, on the
// system's drives or on the DOSBox drives the command line maps.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Entry.h"
#include "host/DosboxAuto.h"
#include "host/DriveNotes.h"
#include "host/ScriptedRun.h"
#include "windows/CriticalErrors.h"
#include "windows/WindowsDirectories.h"
#include "windows/HandleScript.h"
#include "setup/RunSetup.h"
#include "windows/StandardText.h"
#include "windows/WindowsConsole.h"
#include "windows/WindowsFileHost.h"
#include "windows/WindowsFileSystem.h"
#include "windows/WindowsImageFiles.h"

namespace meridox {
namespace {

class WindowsEntry final : public EntryHost {
public:
    DriveKind driveKind() const override { return DriveKind::System; }
    // The code page a DOS program run on this system reads and writes in.
    CodePage defaultCodePage() const override {
        return CodePage::numbered(static_cast<int>(GetOEMCP())).value_or(CodePage());
    }
    // Without --drive, --dosbox and --dosbox-auto the drives are the
    // system's own; with them (a board that runs in DOSBox), the mapped
    // directories.
    void useOptions(const HostOptions& options) override {
        unmapped_ = noDriveOptions(options);
        if (!unmapped_) {
            table_ = driveTableFor(dosboxFilesFor(options, directories_.dosboxFolders(), directories_),
                                   options.drives, directories_, dosboxKindFor(options));
        }
        files_.emplace(fileSystem_, table_.map(), options.codePage.value_or(CodePage()), startPlaceOf(table_),
                       table_.naming, !table_.longNames.empty());
        noteText_ = NoteText(options.codePage.value_or(CodePage()));
        images_.emplace(*files_, *files_, imageFiles_, table_);
        notesTable_ = images_->forNotes(table_);
    }
    // The notes in Unicode, whatever the code page of the answers.
    NoteText noteText() const override { return noteText_; }
    void write(Stream stream, const std::string& text) override {
        writeStandardText(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, text);
    }
    FileHost& files() override { return *images_; }
    DosLookup& lookup() override { return *images_; }
    std::vector<std::string> driveList() override {
        if (table_.empty() && table_.images.empty()) return files_->driveList();
        return images_->listing(table_);
    }
    std::vector<std::string> driveNotes(const FileRecord& file) override {
        std::vector<std::string> notes = drivesNotes(notesTable_, file, noteText_);
        if (!unmapped_) return notes;
        const std::vector<std::string> found = dosboxAutoNotes(directories_.dosboxFolders(), directories_);
        notes.insert(notes.end(), found.begin(), found.end());
        return notes;
    }
    int runOnConsole(const HostOptions& options, FileHost& files, SetupAnswers& answers, ScriptRecord& record) override {
        const ConsoleRun run = [&](ConsoleHost& console) { return runProgram(console, files, &answers); };
        const CodePage codePage = options.codePage.value_or(CodePage());
        // Standard input a file or a pipe: its bytes are the keys, as a
        // terminal would send them, drawn on the console when there is one.
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        if (input != nullptr && input != INVALID_HANDLE_VALUE && !GetConsoleMode(input, &mode)) {
            HandleScript script(input);
            std::optional<WindowsConsole> console = displayIfAny<WindowsConsole>(codePage);
            return runScripted(script, console ? &*console : nullptr, options.charset, run, codePage, &record);
        }
        // Handed back when this returns, before anything is said on
        // standard error.
        WindowsConsole console(codePage);
        const int status = run(console);
        record.typedRefused = console.refusedCharacters();
        return status;
    }

private:
    WindowsDirectories directories_;
    bool unmapped_ = true;
    DriveTable table_;
    DriveTable notesTable_;
    WindowsFileSystem fileSystem_;
    std::optional<WindowsFileHost> files_;
    NoteText noteText_;
    WindowsImageFiles imageFiles_;
    std::optional<ImageDrives> images_;
};

}  // namespace
}  // namespace meridox

int wmain(int argc, wchar_t** argv) {
    meridox::failCriticalErrorsQuietly();
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) texts.push_back(meridox::utf8Of(std::wstring_view(argv[i])));
    const std::vector<std::string_view> args(texts.begin(), texts.end());
    meridox::WindowsEntry host;
    return meridox::runEntry(args, host);
}
