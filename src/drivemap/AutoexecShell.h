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
// DOSBox-X's VER, which sets the DOS version and with it long file names;
// MOUNT and IMGMOUNT (drivemap/DosboxMount.h). A program other than
// DOSBox's own is taken to change no drive. The lines run are bounded, so
// that a GOTO back ends here too.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drivemap/DosboxNames.h"
#include "drivemap/DriveTable.h"

namespace meridox {

// What tells one DOSBox's reading of a configuration from another's.
struct DosboxDialect {
    const char* name;
    // The sections it knows: a header of another name leaves the lines
    // after it in the section before it (unknownSectionsNowhere: they go
    // nowhere).
    std::vector<const char*> sections;
    // The programs on its Z: drive.
    std::vector<const char*> zPrograms;
    std::size_t lineLimit;  // lines run before a loop is taken as endless
    std::size_t callDepth;  // batch files called one inside another

    // The configuration reader.
    bool unknownSectionsNowhere = false;
    bool prefixedLines = false;      // "#DOSBOX-X:" and "#DOSBOX-X-ADV:" lines are read without the prefix
    bool percentLines = false;       // a line that starts with '%' is an [autoexec] line, no comment
    bool autoexecOverwrite = false;  // [dosbox] autoexec_section = overwrite: the last file's [autoexec] alone
    bool driveFolders = false;       // drives/<letter>/ in the current directory mounted before [autoexec]

    // MOUNT and IMGMOUNT.
    bool readOnlyOption = false;   // -ro: DOS cannot write on the drive
    bool overlay = false;          // -t overlay over a directory drive: writes go to the overlay folder
    bool unmountAfterLetter = false;  // "mount d -u" as well as "mount -u d"
    bool nextLetter = false;       // -nl: the next free letter when the one given is taken
    bool relativeToConfig = false;  // -pr: a relative directory taken from the configuration file's
    bool tildeUser = true;         // "~user" expanded, not only "~" and "~/"
    bool imageMountsDirectory = false;  // IMGMOUNT of a directory mounts it as MOUNT does
    bool mountsFloppyImage = false;     // MOUNT of an image file with -t floppy mounts the image
    bool colonReadOnly = false;         // IMGMOUNT of ":FILE" mounts FILE read-only
    bool moreImageOptions = false;      // IMGMOUNT has options beyond -t, -fs, -size (the words after the
                                        // image are not read as further images)

    // The short names it gives host names (A_B~1 for "a+b" in DOSBox-X).
    DosboxNaming naming = DosboxNaming::Dosbox074;
    // DOSBox-X's long file names: on as its [dos] lfn setting says, by
    // default when the DOS version ([dos] ver, or VER in [autoexec]) is 7
    // or more.
    bool longNames = false;
};

// The [dos] settings that decide long file names, as the files leave them,
// each with where it was set ("FILE:LINE"; empty for the default).
struct DosSettings {
    std::string lfn = "auto";  // auto, autostart, true, false, 1 or 0, lower case
    std::string lfnAt = {};
    std::string ver = {};      // empty: DOS 5.0
    std::string verAt = {};
};

// A DOS version as DOSBox-X's VER and [dos] ver read it ("7.1" is 7.10, "7"
// is 7.0, "6 22" is 6.22); nullopt for one it refuses.
std::optional<std::pair<int, int>> dosVersionOf(std::string_view text);

// Whether long file names are on, and why: empty when they are off. The
// version is the one DOS has when [autoexec] is done, set where versionAt
// says; lfn=autostart keeps to the one [dos] ver gave at the start.
std::string longNamesWhy(const DosSettings& settings, std::pair<int, int> version, const std::string& versionAt);

// DOSBox 0.74, DOSBox-X 2026.08.02 and DOSBox Staging 0.83.
const DosboxDialect& dosbox074();
const DosboxDialect& dosboxDialect(DosboxKind kind);

// An [autoexec] line and where it stands ("FILE:LINE").
using AutoexecLine = std::pair<std::string, std::string>;

// Runs the lines as DOSBox's shell would, into the table: its drives, images,
// skipped lines, remarks and prompt. `lastConfig` is the last configuration
// file DOSBox read, as named.
// `dos`: the [dos] settings, which a dialect with long names reads.
void runShell(const std::vector<AutoexecLine>& lines, HostDirectories& host, DriveTable& table,
              const DosboxDialect& dialect, const std::string& lastConfig = {}, const DosSettings& dos = {});

}  // namespace meridox
