#pragma once
// A DOSBox configuration as far as it says where the drives are: the lines
// of its [autoexec] section, run one after another as DOSBox's shell runs
// them, of which MOUNT and IMGMOUNT give drives; any other command is passed
// over.
//
// A mount line is read as DOSBox's MOUNT reads its arguments: words split
// at blanks, a quoted word taken whole without its quotes; -t, -freesize and
// -size taken out with their values wherever they stand; then the first word
// left is the drive letter (a colon after it allowed) and the second the
// directory. A directory that does not exist, a letter already taken (the
// first mount of a letter wins, and Z: is DOSBox's own), an unknown type or
// anything DOSBox answers with its usage text mounts nothing; "mount -u X"
// frees X for a later line. A relative directory is taken from the current
// directory, as DOSBox takes it from the one it is started in; "~" and
// "~user" are tried when the directory as written is not there.
#include <string>
#include <utility>
#include <vector>

#include "drivemap/DriveTable.h"

namespace meridox {

// A DOSBox configuration file: its name as given, and its text.
struct DosboxFile {
    std::string name;
    std::string text;
};

// The [autoexec] lines of the files, in order, each with its origin
// ("FILE:LINE"), trimmed and without the comment lines DOSBox drops.
std::vector<std::pair<std::string, std::string>> autoexecLines(const std::vector<DosboxFile>& files);

// Runs the lines in order, as DOSBox's shell would: the drives and images
// they mount go into the table, and a mount line that mounts nothing into
// its skipped lines, with why.
void runAutoexec(const std::vector<std::pair<std::string, std::string>>& lines, HostDirectories& host,
                 DriveTable& table);

}  // namespace meridox
