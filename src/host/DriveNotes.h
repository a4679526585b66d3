#pragma once
// What the notes after a run say about the drive map itself: a drive DOS
// could not have written the file on, the configuration lines that gave no
// drive, the [autoexec] lines whose outcome could not be decided, the
// letters taken by disk images, and the relative directories that depend on
// where DOSBox is started.
#include <string>
#include <vector>

#include "drivemap/DriveTable.h"
#include "host/NoteText.h"
#include "host/RecordingFileHost.h"

namespace meridox {

// The DOS name of the file is spelled as `dos` says.
std::vector<std::string> drivesNotes(const DriveTable& table, const FileRecord& file, const NoteText& dos = NoteText());

}  // namespace meridox
