#pragma once
// What DOS does with the door's line: which program "QX" starts (DOS looks
// for QX.COM, then QX.EXE, then QX.BAT, in the directory it stands in) and
// which configuration files the nodes open, each by the name DOS makes of
// it (a name is cut to eight characters before its extension).
#include <string>
#include <vector>

#include "host/NoteText.h"

namespace meridox {

// The door's program and its configuration files in the door directory
// (only when it was found), and a batch file that would start itself
// again. Appends warnings to out.
void doorNotes(std::vector<std::string>& out, const NoteContext& run);

// A per-node line whose %WCNODEID% the board does not set.
void nodeNumberNote(std::vector<std::string>& out, const SetupAnswers& a, const NoteText& dos);

}  // namespace meridox
