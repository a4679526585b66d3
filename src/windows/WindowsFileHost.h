#pragma once
// The file host of Windows: the drives are the process's own, or, given a
// drive map (a board that runs in DOSBox), the mapped folders: then, as on a
// POSIX host, the deepest mapped folder holding the current directory is the
// current drive, the rest of the path its current directory, and outside
// every one C: (or the lowest letter) is current at its root.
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
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "dos/DosFileName.h"
#include "dos/FileHost.h"
#include "dos/FileSystem.h"
#include "dos/DosLookup.h"
#include "host/DriveTable.h"

namespace meridox {

class WindowsFileHost : public FileHost, public DosLookup {
public:
    // Without a map the drives are the system's; with one (the operator's
    // DOSBox drives), the letters are directories of the system.
    explicit WindowsFileHost(FileSystem& files, DriveMap map = {}) : files_(files), map_(std::move(map)) {}

    HostFile resolve(std::string_view dosName) override;
    void replace(const HostFile& file, std::string_view bytes) override;

    // The drives are the operator's own.
    bool hasDriveMap() const override { return true; }
    DirectoryLookup lookDirectory(std::string_view dosPath) override;
    // The drives there are, a line each, for --list-drives.
    std::vector<std::string> driveList() const;
    std::optional<std::string> findFile(const std::string& hostDir, const std::string& name) override;

private:
    // A checked name and where its parts are on Windows: the root ("D:\",
    // "\\server\share\") and each part's Windows spelling (UTF-8).
    struct Placed {
        DosFileName name;
        std::string root;
        std::vector<std::string> parts;
    };
    Placed place(std::string_view dosName);
    Placed placeMapped(std::string_view dosName, const std::string& cwd);
    bool exists(char letter) const;
    std::string rootOf(char letter) const;
    std::string pathOf(const Placed& placed, std::size_t parts) const;
    void checkDirectories(const Placed& placed);

    FileSystem& files_;
    DriveMap map_;
};

}  // namespace meridox
