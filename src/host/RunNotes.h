#pragma once
// What the program says on standard error once the terminal is handed back:
// where the batch file went (or why it could not be written), and what the
// confirmed file cannot do on the operator's DOS. The file is always written
// exactly as confirmed; these lines only point at what will not work.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/SetupAnswers.h"
#include "dos/DosLookup.h"
#include "host/NoteText.h"
#include "host/RecordingFileHost.h"

namespace meridox {

// The lines, each ended by a newline: one for the file, then one per
// warning, each beginning "meridox: warning:". Nothing when the run never
// got as far as writing. The DOS names and answers in them are spelled as
// `dos` says; the host's paths are the host's own.
std::vector<std::string> runNotes(const FileRecord& file, const SetupAnswers& confirmed, DosLookup& drives,
                                  const NoteText& dos = NoteText());

}  // namespace meridox
