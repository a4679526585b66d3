// The program's entry on Windows: the command line, then the run on the
// process's console and its real drives. Given options, it says on standard
// error what was written once the console has been handed back.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"
#include "host/RunNotes.h"
#include "setup/RunSetup.h"
#include "windows/WindowsConsole.h"
#include "windows/WindowsFileHost.h"
#include "windows/WindowsFileSystem.h"

namespace {

constexpr const char* kNeedsConsole = "meridox: no console to draw on (it needs one of at least 80x25)\n";

int usageError(const std::string& message) {
    std::fputs(meridox::usageErrorText(message).c_str(), stderr);
    return meridox::kExitUsage;
}

std::string utf8Of(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

int run(bool notes) {
    meridox::WindowsFileSystem fileSystem;
    meridox::WindowsFileHost hostFiles(fileSystem);
    meridox::RecordingFileHost files(hostFiles);
    meridox::SetupAnswers answers;
    int status = 1;
    try {
        // The console is handed back when this goes out of scope, before
        // anything is said on standard error.
        meridox::WindowsConsole console;
        status = meridox::runProgram(console, files, &answers);
    } catch (const meridox::NoConsole&) {
        std::fputs(kNeedsConsole, stderr);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "meridox: %s\n", error.what());
        status = 1;
    }
    if (notes) {
        for (const std::string& line : meridox::runNotes(files.record(), answers, hostFiles)) {
            std::fputs(line.c_str(), stderr);
        }
    }
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) texts.push_back(utf8Of(argv[i]));
    const std::vector<std::string_view> args(texts.begin(), texts.end());
    try {
        const meridox::HostOptions options = meridox::parseCommandLine(args);
        if (options.help) {
            std::fputs(meridox::usageText(meridox::DriveKind::System).c_str(), stdout);
            return 0;
        }
        if (options.version) {
            std::fputs(meridox::versionText().c_str(), stdout);
            return 0;
        }
        if (!options.drives.empty() || options.dosboxConfig) {
            return usageError(std::string(options.dosboxConfig ? "--dosbox" : "--drive") +
                              " maps DOS drives to directories of a POSIX host; on Windows the drives are the "
                              "system's own");
        }
    } catch (const meridox::UsageError& error) {
        return usageError(error.message);
    }
    return run(!args.empty());
}
