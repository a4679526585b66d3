// The program's entry on Windows: the run on the process's console and its
// real drives.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/Entry.h"
#include "setup/RunSetup.h"
#include "windows/WindowsConsole.h"
#include "windows/WindowsFileHost.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

class WindowsEntry final : public EntryHost {
public:
    DriveKind driveKind() const override { return DriveKind::System; }
    void useOptions(const HostOptions& options) override {
        if (!options.drives.empty() || !options.dosboxConfigs.empty()) {
            throw UsageError{std::string(!options.dosboxConfigs.empty() ? "--dosbox" : "--drive") +
                             " maps DOS drives to directories of a POSIX host; on Windows the drives are the "
                             "system's own"};
        }
    }
    FileHost& files() override { return files_; }
    DosLookup& lookup() override { return files_; }
    std::vector<std::string> driveList() override { return files_.driveList(); }
    std::vector<std::string> driveNotes(const FileRecord&) override { return {}; }
    int runOnConsole(const HostOptions&, FileHost& files, SetupAnswers& answers) override {
        // Handed back when this returns, before anything is said on
        // standard error.
        WindowsConsole console;
        return runProgram(console, files, &answers);
    }

private:
    WindowsFileSystem fileSystem_;
    WindowsFileHost files_{fileSystem_};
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
