#pragma once
// The DOS rules of the file layer: a file name as the operator typed it is
// upper-cased, given its drive and the current directory, and tested part by
// part before any file is touched. A name that fails raises RunError 64 (Bad
// file name) or 68 (Device unavailable).
//
// This host has one drive, C:, whose root is the host's root directory.
// Backslash and slash both separate parts. The host's current directory
// stands for the drive's current directory; it is taken as it is and not
// tested against the rules, which apply to what the operator typed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/AsciiCase.h"

namespace meridox {

// The one drive of this host.
inline constexpr char kHostDrive = 'C';
// The longest full name the file layer accepts, in bytes.
inline constexpr std::size_t kMaxFullNameLength = 129;

struct DosFileName {
    // Every part from the root down, the file's own name last. The first
    // hostParts of them come from the host's current directory as the host
    // spells them; the rest are checked and upper case.
    std::vector<std::string> parts;
    std::size_t hostParts = 0;

    // "C:\DIR\NAME.EXT", with the host's current directory in place.
    std::string fullName() const;
};

// The parts of the host's current directory from the root down ("/" is none).
using CurrentDirectory = std::function<std::vector<std::string>()>;

// Upper-cases and checks name; currentDirectory is asked only for a name
// that does not start at the root. Throws RunError(64) or RunError(68).
DosFileName checkDosFileName(std::string_view name, const CurrentDirectory& currentDirectory);

// The parts of an absolute host path ("/work/main" -> {"work", "main"}).
std::vector<std::string> hostPathParts(std::string_view path);

}  // namespace meridox
