#pragma once
// DOS drives as host directories, the way a DOS emulator mounts them: drive
// letters from --drive options and from the mount lines of a DOSBox
// configuration.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"

namespace meridox {

// Drive letter (A-Z) to the absolute, resolved host directory of its root.
using DriveMap = std::map<char, std::string>;

// One "mount X DIR" line of a configuration's [autoexec] section: the letter
// (upper case) and the directory as written, unquoted.
struct MountLine {
    char letter;
    std::string dir;
    int lineNumber;
};

// The mount lines of a DOSBox configuration's [autoexec] section, in order.
// Lines that are not "mount X DIR [options]" are passed over.
std::vector<MountLine> dosboxMounts(std::string_view config);

// A mount's directory as a host path: "~" is home, a relative directory is
// taken from the configuration file's folder.
std::string mountDirectory(const std::string& dir, const std::string& configFolder, const std::string& home);

// The map the options give: the configuration's mounts, then the --drive
// options over the same letters. Every directory must exist. Throws
// UsageError.
DriveMap driveMapFor(const HostOptions& options);

// The deepest drive whose root holds the host path: its letter and the parts
// of the path below the root. Letter 0 when no drive holds it.
struct DrivePlace {
    char letter = 0;
    std::vector<std::string> parts;
};
DrivePlace drivePlaceOf(const DriveMap& drives, const std::string& hostPath);

}  // namespace meridox
