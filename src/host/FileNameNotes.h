#pragma once
// Names DOS takes for something else or cannot run, though the file layer
// writes them: a device's name with an extension (NUL.BAT), a name with a
// blank (A B.BAT), a full name longer than DOS's paths hold.
#include <string>
#include <vector>

#include "host/NoteText.h"

namespace meridox {

// Appends a warning for each such thing about the file written.
void fileNameNotes(std::vector<std::string>& out, const NoteContext& run);

}  // namespace meridox
