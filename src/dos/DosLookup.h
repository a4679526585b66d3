#pragma once
// What a host can tell about DOS paths on its drives, for the notes after a
// run: whether a directory the batch file changes to is there, and whether
// the door's program is in it.
#include <optional>
#include <string>
#include <string_view>

namespace meridox {

class DosLookup {
public:
    virtual ~DosLookup() = default;

    // True when the host's drives are the operator's own (a drive map), so
    // that what is missing on them is worth a warning.
    virtual bool hasDriveMap() const = 0;
    // The host path of a DOS directory, when it exists on its drive.
    virtual std::optional<std::string> findDirectory(std::string_view dosPath) = 0;
    // The host path of a file in a host directory, found as the file layer
    // finds names (in any case).
    virtual std::optional<std::string> findFile(const std::string& hostDir, const std::string& name) = 0;
};

}  // namespace meridox
