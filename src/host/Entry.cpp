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
    RecordingFileHost files(host.files());
    SetupAnswers answers;
    int status = kExitRunError;
    try {
        status = host.runOnConsole(options, files, answers);
    } catch (const NoConsole& none) {
        host.write(Stream::Error, "meridox: " + std::string(none.what()) + "\n");
        return kExitRunError;
    } catch (const InputEnded& ended) {
        host.write(Stream::Error,
                   "meridox: the keys ended before the question \"" + ended.question + "\" was answered\n");
        status = kExitRunError;
    } catch (const std::exception& error) {
        host.write(Stream::Error, "meridox: " + std::string(error.what()) + "\n");
        status = kExitRunError;
    }
    // Nothing is said of a run that never got as far as the file.
    if (!options.quiet && files.record().attempted) {
        for (const std::string& line : runNotes(files.record(), answers, host.lookup(), host.noteText())) {
            host.write(Stream::Error, line);
        }
        for (const std::string& line : host.driveNotes(files.record())) host.write(Stream::Error, line);
    }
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
