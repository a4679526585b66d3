#pragma once
// What the program says on standard error once the terminal is handed back:
// where the batch file went (or why it could not be written), and what DOS
// will do with the confirmed file that the operator may not expect. The
// file is always written exactly as confirmed; these lines only say what
// will happen to it. Every path in them is a DOS path.
#include <string>
#include <vector>

#include "answers/SetupAnswers.h"
#include "dos/DosLookup.h"
#include "host/NoteText.h"
#include "host/RecordingFileHost.h"

namespace meridox {

// The lines, each ended by a newline: one for the file, then one per note.
// A note that asks the operator to act begins "meridox: warning:", one that
// only says what happened "meridox: note:". Nothing when the run never got
// as far as writing. The shell is the DOS that runs the file: its messages
// are quoted, and what it accepts is not warned of. The DOS names and
// answers in them are spelled as `dos` says; the host's paths are the
// host's own.
std::vector<std::string> runNotes(const FileRecord& file, const SetupAnswers& confirmed, DosLookup& drives,
                                  DosShell shell = DosShell::MsDos, const NoteText& dos = NoteText());

// Whether any of these lines is a warning.
bool hasWarning(const std::vector<std::string>& lines);

}  // namespace meridox
