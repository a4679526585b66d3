#pragma once
// What a host can tell about DOS paths on its drives, for the notes after a
// run: whether a directory the batch file changes to is there, and whether
// a file the door needs is in it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace meridox {

// A DOS directory looked up on the host's drives.
struct DirectoryLookup {
    enum class Found {
        Yes,        // hostPath is the directory
        Missing,    // its drive is there, the directory is not
        NoDrive,    // the letter is none of the drives (drives lists them)
        Unchecked,  // the host cannot tell which directory DOS would take
    };
    Found found = Found::Missing;
    std::string hostPath;
    std::string drives;  // "C: D:"
};

class DosLookup {
public:
    virtual ~DosLookup() = default;

    // True when the host's drives are the operator's own (a drive map, or
    // the system's own drives), so that what is missing on them is worth a
    // warning.
    virtual bool hasDriveMap() const = 0;
    virtual DirectoryLookup lookDirectory(std::string_view dosPath) = 0;
    // The host path of a file in a host directory, found as the file layer
    // finds names (in any case).
    virtual std::optional<std::string> findFile(const std::string& hostDir, const std::string& name) = 0;
    // The size of the file at a host path, before the batch file replaces
    // it; nullopt when there is none (or the host cannot tell).
    virtual std::optional<std::uintmax_t> fileSize(const std::string& hostPath) {
        (void)hostPath;
        return std::nullopt;
    }
    // Whether the host's current directory lies on one of its drives, so
    // that a name without a drive starts there; true where every directory
    // is on one.
    virtual bool currentDirectoryOnADrive() { return true; }
    // Whether two host directories are one (one folder under two DOS
    // names); by their spelling where the host cannot tell more.
    virtual bool sameDirectory(const std::string& a, const std::string& b) { return a == b; }
};

}  // namespace meridox
