#pragma once
// The file host of a POSIX system.
//
// Without a drive map there is one drive, C:, whose root is the host's root
// directory, and the host's current directory is the drive's. With a map the
// mapped letters are the drives, and every name is a name on one of them.
// When the host's current directory lies on one of them (the deepest, where
// they nest), that drive is current and the rest of the path is its current
// directory, counted in the full name as DOS counts it. Otherwise C: (or the
// lowest letter when C: is not mapped) is current, at its root.
//
// Directory parts are found exactly as spelled first, otherwise by a
// case-insensitive match (DOORS finds doors), otherwise as the short name
// DOSBox gives a host name that is no DOS name (QUEST-~1 finds Quest-Door)
// where that can be told. A file whose name differs only in case is the file
// of that name and is replaced; a new file gets the upper-case name.
// Replacing goes through the file layer's whole-file replace on the given
// FileSystem. The DOS full name is upper case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/DosFileName.h"
#include "dos/FileHost.h"
#include "dos/FileSystem.h"
#include "dos/DosLookup.h"
#include "host/DriveTable.h"

namespace meridox {

class PosixFileHost : public FileHost, public DosLookup {
public:
    explicit PosixFileHost(FileSystem& files, DriveMap drives = {}) : files_(files), drives_(std::move(drives)) {}

    HostFile resolve(std::string_view dosName) override;
    void replace(const HostFile& file, std::string_view bytes) override;

    // The host path of a checked name, found part by part as above.
    std::string hostPath(const DosFileName& name);

    bool hasDriveMap() const override { return !drives_.empty(); }
    DirectoryLookup lookDirectory(std::string_view dosPath) override;
    std::optional<std::string> findFile(const std::string& hostDir, const std::string& name) override;

private:
    // Several entries of a directory may be the one a DOSBox short name
    // stands for.
    struct AliasUndecided {
        std::string path;
    };
    HostFile resolveName(std::string_view dosName);
    DosDrives dosDrives();
    std::string rootOf(const DosFileName& name) const;
    std::string spelledPath(const DosFileName& name) const;
    std::string findDirectoryPart(const std::string& dir, const std::string& part);
    std::string findFilePart(const std::string& dir, const std::string& name);
    std::vector<std::string> caseMatches(const std::string& dir, const std::string& name);
    std::optional<std::string> aliasMatch(const std::string& dir, const std::string& part);

    FileSystem& files_;
    DriveMap drives_;
};

}  // namespace meridox
