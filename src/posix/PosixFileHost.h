#pragma once
// The file host of a POSIX system.
//
// Without a drive map there is one drive, C:, whose root is the host's root
// directory, and the host's current directory is the drive's (not counted
// in the full name's 129 bytes). With a map the mapped letters are the
// drives, and every name is a name on one of them, placed as
// drivemap/DriveResolver.h says.
//
// Either way directory parts are found as DOSBox finds them: exactly as
// spelled, else by a case-insensitive match (DOORS finds doors), else as the
// short name DOSBox gives a host name that is no DOS name (QUEST-~1 finds
// Quest-Door) where that can be told. A file whose name differs only in case
// is the file of that name and is replaced; a new file gets the upper-case
// name (with long file names on, the name as typed). Replacing goes through the file layer's whole-file replace on the
// given FileSystem. The DOS full name is upper case.
#include <optional>
#include <string>
#include <string_view>

#include "dos/DosFileName.h"
#include "dos/DosLookup.h"
#include "dos/FileHost.h"
#include "dos/FileSystem.h"
#include "drivemap/DriveResolver.h"
#include "drivemap/DriveTable.h"
#include "posix/PosixPaths.h"

namespace meridox {

class PosixFileHost : public FileHost, public DosLookup {
public:
    explicit PosixFileHost(FileSystem& files, DriveMap drives = {}, DrivePlace start = {},
                           DosboxNaming naming = DosboxNaming::Dosbox074, bool longNames = false)
        : files_(files), resolver_(files, paths_, std::move(drives), std::move(start), naming, longNames) {}
    // The resolver holds this host's own path spelling.
    PosixFileHost(const PosixFileHost&) = delete;
    PosixFileHost& operator=(const PosixFileHost&) = delete;

    HostFile resolve(std::string_view dosName) override;
    void replace(const HostFile& file, std::string_view bytes) override;

    // The host path of a checked name, found part by part as above.
    std::string hostPath(const DosFileName& name);

    bool hasDriveMap() const override { return !resolver_.map().empty(); }
    DirectoryLookup lookDirectory(std::string_view dosPath) override;
    std::optional<std::string> findFile(const std::string& hostDir, const std::string& name) override;
    std::optional<std::uintmax_t> fileSize(const std::string& hostPath) override;
    bool sameDirectory(const std::string& a, const std::string& b) override;
    bool currentDirectoryOnADrive() override { return !hasDriveMap() || resolver_.currentDirectoryMapped(); }

private:
    PlacedName place(std::string_view dosName);
    PlacedName placedOn(DosFileName name) const;

    FileSystem& files_;
    PosixPaths paths_;
    DriveResolver resolver_;
};

}  // namespace meridox
