#pragma once
// DOSBox's shell running [autoexec] as the batch program it is, with no DOS
// program run: what it does to the drives, the environment, and where its
// prompt stands when it is done.
//
// Understood as DOSBox's shell understands them: labels and GOTO (a missing
// label ends the batch file), SET and %NAME% (DOSBox's PATH=Z:\ and COMSPEC
// there from the start, %0 to %9 of a batch file), IF with NOT, EXIST
// (through the drives mounted so far), "a"=="b" and ERRORLEVEL (taken as 0:
// no program has failed), CALL of a batch file on a mounted drive, nested up
// to a depth, and a batch file run without CALL, which ends the one that
// ran it; LH and LOADHIGH; EXIT; drive changes and CD; CONFIG -securemode;
// MOUNT and IMGMOUNT (drivemap/DosboxMount.h). A program other than
// DOSBox's own is taken to change no drive. The lines run are bounded, so
// that a GOTO back ends here too.
#include <string>
#include <utility>
#include <vector>

#include "drivemap/DriveTable.h"

namespace meridox {

// What tells one DOSBox's reading of a configuration from another's.
struct DosboxDialect {
    const char* name;
    // The sections it knows: a header of another name leaves the lines
    // after it in the section before it.
    std::vector<const char*> sections;
    // The programs on its Z: drive.
    std::vector<const char*> zPrograms;
    std::size_t lineLimit;  // lines run before a loop is taken as endless
    std::size_t callDepth;  // batch files called one inside another
};

// DOSBox 0.74.
const DosboxDialect& dosbox074();

// An [autoexec] line and where it stands ("FILE:LINE").
using AutoexecLine = std::pair<std::string, std::string>;

// Runs the lines as DOSBox's shell would, into the table: its drives, images,
// skipped lines, remarks and prompt.
void runShell(const std::vector<AutoexecLine>& lines, HostDirectories& host, DriveTable& table,
              const DosboxDialect& dialect);

}  // namespace meridox
