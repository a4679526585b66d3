#pragma once
// The DOS rules of the file layer: a file name as the operator typed it is
// upper-cased, given its drive and that drive's current directory, and
// tested part by part before any file is touched. A name that fails raises
// RunError 64 (Bad file name) or 68 (Device unavailable).
//
// Backslash and slash both separate parts. Which drives there are, which is
// current and what their current directories are is the host's to say
// (DosDrives). A drive's current directory is taken as the host spells it
// and not tested against the rules, which apply to what the operator typed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/AsciiCase.h"

namespace meridox {

// The drive of a host that has one.
inline constexpr char kHostDrive = 'C';
// The longest full name the file layer accepts, in bytes.
inline constexpr std::size_t kMaxFullNameLength = 129;

// The current directory of a drive, as parts below its root.
struct DriveDirectory {
    std::vector<std::string> parts;
    // Counted in the full name's 129 bytes, as DOS counts it. Not counted
    // when the parts are a host directory that stands in for it.
    bool counted = true;
    // The parts are the host's path from its own root, not from the drive's
    // (the host's current directory lies on none of the drives).
    bool hostRooted = false;
};

// The drives a name may use, as the host has them.
struct DosDrives {
    char current = kHostDrive;
    // Whether a letter (A-Z) names a drive.
    std::function<bool(char)> exists;
    // The current directory of a drive that exists; asked only for a name
    // that does not start at the root.
    std::function<DriveDirectory(char)> currentDirectory;
};

struct DosFileName {
    char drive = kHostDrive;
    // Every part from the root down, the file's own name last. The first
    // hostParts of them come from the drive's current directory as the host
    // spells them; the rest are checked and upper case.
    std::vector<std::string> parts;
    std::size_t hostParts = 0;
    // Each part as typed, beside the checked one: its case kept and not cut
    // to eight and three (a host that has long names on finds "Quest-Door"
    // by it where the check made it QUEST-DO.OR). The current directory's
    // parts are the host's here too.
    std::vector<std::string> typed;
    // The parts start at the host's root rather than at the drive's.
    bool hostRooted = false;

    // "C:\DIR\NAME.EXT", with the current directory in place.
    std::string fullName() const;
};

// The parts of the host's current directory from the root down ("/" is none).
using CurrentDirectory = std::function<std::vector<std::string>()>;

// Upper-cases and checks name against the host's drives. Throws RunError(64)
// or RunError(68).
DosFileName checkDosFileName(std::string_view name, const DosDrives& drives);

// The drives of a host with one, C:, whose root is the host's root and whose
// current directory is the host's (not counted in the 129 bytes).
DosDrives oneDrive(CurrentDirectory currentDirectory);

}  // namespace meridox
