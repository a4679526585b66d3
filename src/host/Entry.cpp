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
    ScriptRecord script;
    int status = kExitRunError;
    std::string ended;  // why the run ended early, said after the script's notes
    try {
        status = host.runOnConsole(options, files, answers, script);
    } catch (const NoConsole& none) {
        std::fprintf(stderr, "meridox: %s\n", none.what());
        return kExitRunError;
    } catch (const InputEnded& early) {
        ended = "meridox: the keys ended before the question \"" + early.question + "\" was answered\n";
        status = kExitRunError;
    } catch (const std::exception& error) {
        ended = "meridox: " + std::string(error.what()) + "\n";
        status = kExitRunError;
    }
    const std::vector<std::string> keyNotes = scriptNotes(script);
    // Keys that stopped at a character say so themselves, as the end of the
    // run is said even with -q.
    for (std::size_t i = 0; i < keyNotes.size(); ++i) {
        const bool stop = script.stopped && i + 1 == keyNotes.size();
        if (!options.quiet || stop) std::fputs(keyNotes[i].c_str(), stderr);
    }
    if (!script.stopped) std::fputs(ended.c_str(), stderr);
    // Nothing more is said of a run that never got as far as the file.
    if (!files.record().attempted) return status;
    const DosShell shell = options.dosboxConfigs.empty() ? DosShell::MsDos : DosShell::Dosbox;
    std::vector<std::string> lines = runNotes(files.record(), answers, host.lookup(), shell);
    lines.insert(lines.begin(), keyNotes.begin(), keyNotes.end());  // already said; counted for --strict
    for (std::string& line : host.driveNotes(files.record())) lines.push_back(std::move(line));
    if (!options.quiet) {
        for (std::size_t i = keyNotes.size(); i < lines.size(); ++i) std::fputs(lines[i].c_str(), stderr);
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
