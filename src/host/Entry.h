#pragma once
// The program's entry, the same outline on every host: the command line,
// --help and --version, the run on the host's console and files, and the
// notes on standard error once the console has been handed back. A host
// fills in what only it knows: its drives and its console.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "answers/SetupAnswers.h"
#include "dos/DosLookup.h"
#include "dos/FileHost.h"
#include "host/CommandLine.h"
#include "host/NoteText.h"
#include "host/RecordingFileHost.h"
#include "host/ScriptedConsole.h"

namespace meridox {

class EntryHost {
public:
    virtual ~EntryHost() = default;

    // Whose drives the program writes on, for --help.
    virtual DriveKind driveKind() const = 0;
    // The code page of the answers without --codepage.
    virtual CodePage defaultCodePage() const { return CodePage(); }
    // How the notes spell DOS texts, once the options are taken.
    virtual NoteText noteText() const { return NoteText(); }
    // Text for the operator (UTF-8, or on a POSIX host the file system's
    // bytes) on standard output or standard error.
    enum class Stream { Output, Error };
    virtual void write(Stream stream, const std::string& text) {
        std::fputs(text.c_str(), stream == Stream::Output ? stdout : stderr);
    }
    // Takes the options that concern this host's drives and makes its file
    // host; throws UsageError or DriveMapError for options it cannot use.
    virtual void useOptions(const HostOptions& options) = 0;
    // The file host made by useOptions, and what the notes look up on the
    // same drives.
    virtual FileHost& files() = 0;
    virtual DosLookup& lookup() = 0;
    // The lines --list-drives prints: the drives and where they come from,
    // and what could not be used.
    virtual std::vector<std::string> driveList() = 0;
    // What this host has to say about its drives after a run (lines ended
    // by a newline): a drive that DOS could not write on, lines of a
    // configuration that gave no drive.
    virtual std::vector<std::string> driveNotes(const FileRecord& file) = 0;
    // One run on this host's console, writing through `files`; the console
    // is handed back before this returns. Returns the exit status; throws
    // NoConsole when there is nothing to draw on. A run from a key script
    // leaves the script's record in `script`.
    virtual int runOnConsole(const HostOptions& options, FileHost& files, SetupAnswers& answers,
                             ScriptRecord& script) = 0;
};

// The arguments after the program's name; returns the exit status.
int runEntry(const std::vector<std::string_view>& args, EntryHost& host);

}  // namespace meridox
