#pragma once
// The pieces the notes after a run are made of: what they know of the run,
// and how a DOS name, a DOS directory and a list are written in them.
#include <optional>
#include <string>
#include <vector>

#include "answers/SetupAnswers.h"
#include "dos/DosLookup.h"
#include "host/RecordingFileHost.h"

namespace meridox {

// Which DOS runs the file: its shell's messages and what it accepts.
enum class DosShell {
    MsDos,   // no drive map, or drives given one by one
    Dosbox,  // the drives of a DOSBox configuration
};

// The run as the notes see it: the file, the confirmed answers, the drives,
// and the door's and the board's directories as DOS writes them and, where
// they were found, as the host has them.
struct NoteContext {
    const FileRecord& file;
    const SetupAnswers& answers;
    DosLookup& drives;
    DosShell shell;
    std::string doorDos;
    std::string boardDos;
    std::optional<std::string> doorHost;
    std::optional<std::string> boardHost;
};

// "meridox: warning: text\n": a note that asks the operator to act.
std::string warningLine(const std::string& text);
// "meridox: note: text\n": a note that only says what happened.
std::string noteLine(const std::string& text);

// The DOS path of a door or board directory: upper case, either slash a
// backslash, no separator at its end (but for a root).
std::string dosDirectory(const std::string& drive, const std::string& dir);

// A file name as DOS takes it: the name cut to eight characters, then the
// extension ("QUESTDR10", "CFG" is QUESTDR1.CFG).
std::string dosFileName(const std::string& name, const std::string& extension);

// The directory part of a full DOS name ("C:\WC" of C:\WC\DOORX.BAT, "D:\"
// of D:\DOORX.BAT) and its last part; empty when it has no drive and
// directory.
std::string dosDirectoryOf(const std::string& fullName);
std::string dosBaseName(const std::string& fullName);

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items);

}  // namespace meridox
