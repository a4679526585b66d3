#include "host/Entry.h"

#include <cstdio>
#include <exception>

#include "console/ConsoleHost.h"
#include "console/ExitStatus.h"
#include "drivemap/DriveTable.h"
#include "host/RecordingFileHost.h"
#include "host/RunNotes.h"

namespace meridox {
namespace {

int usageError(const std::string& message) {
    std::fputs(usageErrorText(message).c_str(), stderr);
    return kExitUsage;
}

int runAndSay(EntryHost& host, const HostOptions& options) {
    RecordingFileHost files(host.files(), &host.lookup());
    SetupAnswers answers;
    int status = kExitRunError;
    try {
        status = host.runOnConsole(options, files, answers);
    } catch (const NoConsole& none) {
        std::fprintf(stderr, "meridox: %s\n", none.what());
        return kExitRunError;
    } catch (const InputEnded& ended) {
        std::fprintf(stderr, "meridox: the keys ended before the question \"%s\" was answered\n", ended.question.c_str());
        status = kExitRunError;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "meridox: %s\n", error.what());
        status = kExitRunError;
    }
    // Nothing is said of a run that never got as far as the file.
    if (!files.record().attempted) return status;
    const DosShell shell = options.dosboxConfigs.empty() ? DosShell::MsDos : DosShell::Dosbox;
    std::vector<std::string> lines = runNotes(files.record(), answers, host.lookup(), shell);
    for (std::string& line : host.driveNotes(files.record())) lines.push_back(std::move(line));
    if (!options.quiet) {
        for (const std::string& line : lines) std::fputs(line.c_str(), stderr);
    }
    if (options.strict && status == kExitCompleted && files.record().written && hasWarning(lines)) return kExitWarnings;
    return status;
}

}  // namespace

int runEntry(const std::vector<std::string_view>& args, EntryHost& host) {
    HostOptions options;
    try {
        options = parseCommandLine(args);
        if (options.help) {
            std::fputs(usageText(host.driveKind()).c_str(), stdout);
            return kExitCompleted;
        }
        if (options.version) {
            std::fputs(versionText().c_str(), stdout);
            return kExitCompleted;
        }
        host.useOptions(options);
    } catch (const UsageError& error) {
        return usageError(error.message);
    } catch (const DriveMapError& error) {
        return usageError(error.message);
    }
    if (options.listDrives) {
        for (const std::string& line : host.driveList()) std::fputs(line.c_str(), stdout);
        return kExitCompleted;
    }
    return runAndSay(host, options);
}

}  // namespace meridox
