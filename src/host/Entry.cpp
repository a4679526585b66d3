#include "host/Entry.h"

#include <exception>

#include "console/ConsoleHost.h"
#include "console/ExitStatus.h"
#include "drivemap/DriveTable.h"
#include "host/RecordingFileHost.h"
#include "host/RunNotes.h"

namespace meridox {
namespace {

using Stream = EntryHost::Stream;

int usageError(EntryHost& host, const std::string& message) {
    host.write(Stream::Error, usageErrorText(message));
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
        host.write(Stream::Error, "meridox: " + std::string(none.what()) + "\n");
        return kExitRunError;
    } catch (const InputEnded& early) {
        ended = "meridox: the keys ended before the question \"" + early.question + "\" was answered\n";
        status = kExitRunError;
    } catch (const std::exception& error) {
        ended = "meridox: " + std::string(error.what()) + "\n";
        status = kExitRunError;
    }
    const std::vector<std::string> keyNotes = scriptNotes(script, options.codePage.value_or(CodePage()).number());
    // Keys that stopped at a character say so themselves, as the end of the
    // run is said even with -q.
    for (std::size_t i = 0; i < keyNotes.size(); ++i) {
        const bool stop = script.stopped && i + 1 == keyNotes.size();
        if (!options.quiet || stop) host.write(Stream::Error, keyNotes[i]);
    }
    if (!script.stopped && !ended.empty()) host.write(Stream::Error, ended);
    // Nothing more is said of a run that never got as far as the file.
    if (!files.record().attempted) return status;
    // DOSBox's shell runs the file when a DOSBox configuration gave the map,
    // named or found by --dosbox-auto.
    const DosShell shell = options.dosboxConfigs.empty() && !options.dosboxAuto ? DosShell::MsDos : DosShell::Dosbox;
    std::vector<std::string> lines = runNotes(files.record(), answers, host.lookup(), shell, host.noteText());
    lines.insert(lines.begin(), keyNotes.begin(), keyNotes.end());  // already said; counted for --strict
    for (std::string& line : host.driveNotes(files.record())) lines.push_back(std::move(line));
    if (!options.quiet) {
        for (std::size_t i = keyNotes.size(); i < lines.size(); ++i) host.write(Stream::Error, lines[i]);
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
            host.write(Stream::Output, usageText(host.driveKind()));
            return kExitCompleted;
        }
        if (options.version) {
            host.write(Stream::Output, versionText());
            return kExitCompleted;
        }
        if (!options.codePage) options.codePage = host.defaultCodePage();
        host.useOptions(options);
    } catch (const UsageError& error) {
        return usageError(host, error.message);
    } catch (const DriveMapError& error) {
        // --list-drives shows what the files say even when no drive results
        // from them; the exit status is then still the usage error's.
        if (options.listDrives) {
            for (const std::string& line : error.listing) host.write(Stream::Output, line);
        }
        return usageError(host, error.message);
    }
    if (options.listDrives) {
        for (const std::string& line : host.driveList()) host.write(Stream::Output, line);
        return kExitCompleted;
    }
    return runAndSay(host, options);
}

}  // namespace meridox
