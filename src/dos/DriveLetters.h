#pragma once
// What the file hosts share about their drives, whatever stands behind the
// letters (a drive map, or the system's own drives): the drive that is
// current when the host's current directory lies on none, and a refused
// letter's report, which names the drives there are.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/DosFileName.h"
#include "dos/PathParts.h"

namespace meridox {

using DriveExists = std::function<bool(char)>;

// C: when it is a drive, else the lowest letter that is, else C:.
char fallbackDrive(const DriveExists& exists);

// The letters there are, "C: D:".
std::string driveLetters(const DriveExists& exists);

// checkDosFileName, with a letter that names no drive (68) reported with the
// drives there are.
DosFileName checkNameOnDrives(std::string_view name, const DosDrives& drives);

// A directory's name as the name check takes it: one given with a separator
// at its end ("D:\", "D:\WC\") gets a "." after it, which names the same
// directory.
std::string directoryName(std::string_view dosPath);

}  // namespace meridox
