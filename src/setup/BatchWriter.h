#pragma once
// The batch writer: the confirmed answers become the door batch file, the
// program's only output.
#include <string>
#include <string_view>

#include "dos/FileHost.h"
#include "console/TextConsole.h"
#include "answers/SetupAnswers.h"

namespace meridox {

// Drive and directory of a path: its first character and its characters from
// the third on. Nothing is looked at; the second character is dropped. A
// one-character path is a drive without directory, an empty path neither.
struct PathParts {
    std::string drive;
    std::string dir;
};
PathParts splitPath(std::string_view path);

// Sets doorDrive, doorDir, boardDrive, boardDir and, for boardVersion "1",
// restartCommand.
void deriveBatchFields(SetupAnswers& answers);

// The seven lines of the file, each ended by CR LF, from derived answers.
std::string composeBatchFile(const SetupAnswers& answers);

// Derives, shows the file-creation screen, then writes the file named by
// batchName (which ends in ".BAT") through the file host. Leaves that screen
// up and 10/0 in force. A failure of the file layer raises RunError.
void writeBatchFile(TextConsole& console, SetupAnswers& answers, FileHost& files);

}  // namespace meridox
