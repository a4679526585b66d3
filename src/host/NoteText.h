#pragma once
// The pieces the notes after a run are made of: how a DOS text is spelled
// in them, what they know of the run, and how a DOS name, a DOS directory
// and a list are written in them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/SetupAnswers.h"
#include "console/CodePage.h"
#include "dos/DosLookup.h"
#include "host/RecordingFileHost.h"

namespace meridox {

// How what is said outside the screens (the notes on standard error) spells
// a DOS text: as its bytes, on a POSIX host, whose names are those same
// bytes (as DOSBox on Linux takes them), so that a note is in the file
// system's encoding throughout; or in UTF-8 by the code page of the
// answers, on Windows, where every other part of a note (a Windows path, a
// configuration's line) is Unicode.
class NoteText {
public:
    // DOS texts as their bytes.
    NoteText() = default;
    // DOS texts in UTF-8 from this code page.
    explicit NoteText(CodePage codePage) : codePage_(codePage) {}

    std::string operator()(std::string_view dosText) const {
        return codePage_ ? codePage_->utf8(dosText) : std::string(dosText);
    }

private:
    std::optional<CodePage> codePage_;
};

// Which DOS runs the file: its shell's messages and what it accepts.
enum class DosShell {
    MsDos,   // no drive map, or drives given one by one
    Dosbox,  // the drives of a DOSBox configuration
};

// The run as the notes see it: the file, the confirmed answers, the drives,
// and the door's and the board's directories as DOS writes them and, where
// they were found, as the host has them. The DOS texts are kept as DOS has
// them and spelled by `dos` as a note is made.
struct NoteContext {
    const FileRecord& file;
    const SetupAnswers& answers;
    DosLookup& drives;
    DosShell shell;
    const NoteText& dos;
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
