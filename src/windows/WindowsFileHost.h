#pragma once
// The file host of Windows: the drives are the process's own, or, given a
// drive map (a board that runs in DOSBox), the mapped folders: then names
// are placed and found as on a POSIX host, as DOSBox finds them
// (drivemap/DriveResolver.h), a short name such as QUEST-~1 included.
//
// Without a map:
// A letter names a drive when Windows has a root directory for it. The
// current drive is the current directory's, and its current directory is
// the rest of that path, counted in the full name's 129 bytes as DOS counts
// it; another drive's current directory is the one Windows keeps for it
// (GetFullPathNameW of "X:."), else its root.
//
// A current directory on a share (\\server\share\DIR) is on no drive. Then,
// as outside every drive of a drive map, C: (or the lowest letter there is)
// is current with its root as its current directory, and a name with no
// drive and no leading backslash is taken from the share's directory: not
// counted in the 129 bytes, and with no DOS full name of its own (the name
// as typed, upper case).
//
// Typed names are code page 437 bytes, turned into Unicode for Windows; the
// current directories keep the spelling Windows gives them, and show in the
// DOS full name in code page 437 (a character it has not is a '?'). Windows
// finds names in any case, so every name is looked up as it is spelled. The
// directories on the way must all be there (76); the file is replaced
// through the file layer's whole-file replace on the given FileSystem.
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "dos/DosFileName.h"
#include "dos/FileHost.h"
#include "dos/FileSystem.h"
#include "dos/DosLookup.h"
#include "drivemap/DriveResolver.h"
#include "drivemap/DriveTable.h"
#include "windows/WindowsPaths.h"

namespace meridox {

class WindowsFileHost : public FileHost, public DosLookup {
public:
    // Without a map the drives are the system's; with one (the operator's
    // DOSBox drives), the letters are directories of the system.
    // DOS names are spelled in Unicode by `codePage`.
    explicit WindowsFileHost(FileSystem& files, DriveMap map = {}, CodePage codePage = CodePage(), DrivePlace start = {},
                             DosboxNaming naming = DosboxNaming::Dosbox074, bool longNames = false)
        : files_(files), paths_(codePage), resolver_(files, paths_, std::move(map), std::move(start), naming,
                                                     longNames) {}
    // The resolver holds this host's own path spelling.
    WindowsFileHost(const WindowsFileHost&) = delete;
    WindowsFileHost& operator=(const WindowsFileHost&) = delete;

    HostFile resolve(std::string_view dosName) override;
    void replace(const HostFile& file, std::string_view bytes) override;

    // The drives are the operator's own.
    bool hasDriveMap() const override { return true; }
    DirectoryLookup lookDirectory(std::string_view dosPath) override;
    // The drives there are, a line each, for --list-drives.
    std::vector<std::string> driveList() const;
    std::optional<std::string> findFile(const std::string& hostDir, const std::string& name) override;
    std::optional<std::uintmax_t> fileSize(const std::string& hostPath) override;
    // Windows' names are case-blind.
    bool sameDirectory(const std::string& a, const std::string& b) override;
    bool currentDirectoryOnADrive() override { return !mapped() || resolver_.currentDirectoryMapped(); }

private:
    bool mapped() const { return !resolver_.map().empty(); }
    bool exists(char letter) const;
    // A name on the system's own drives: the root ("D:\", "\\server\share\")
    // and each part's Windows spelling (UTF-8).
    PlacedName place(std::string_view dosName);
    std::string pathOf(const PlacedName& placed, std::size_t parts) const;
    void checkDirectories(const PlacedName& placed);

    FileSystem& files_;
    WindowsPaths paths_;
    DriveResolver resolver_;
};

}  // namespace meridox
