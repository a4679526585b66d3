#pragma once
// The system's directories as the drive table asks for them, through the
// wide Win32 API: a DOSBox configuration's mount directories on Windows
// (C:\DOSBOX\C, "D:\My BBS", forward slashes, a relative or drive-relative
// one taken from the current directory, as DOSBox on Windows takes them).
#include "drivemap/DosboxSearch.h"
#include "drivemap/DriveTable.h"

namespace meridox {

class WindowsDirectories : public HostDirectories {
public:
    Probe probe(const std::string& path) override;
    // A drive and its root ("C:\", "C:/") or a share ("\\server\share").
    bool isAbsolute(const std::string& path) const override;
    std::string currentDirectory() override;
    // "D:BBS" is taken from the current directory of D:, "\BBS" from the
    // root of the current drive.
    std::string relativeBase(const std::string& relative) override;
    // "" is %USERPROFILE%; no other user's home is known.
    std::optional<std::string> homeOf(const std::string& user) override;
    // DOSBox on Windows takes a MOUNT directory as written, "~" and all;
    // IMGMOUNT puts %HOME% for a "~" alone or before a backslash.
    std::string dosboxHome(const std::string& path, bool image) override;
    // The bytes in the ANSI code page, as DOSBox on Windows reads them (and
    // as Notepad saves them by default), given back in UTF-8.
    std::optional<std::string> readFile(const std::string& path, std::string& why) override;
    // Only the part asked for, byte for byte: a disk image may be large, and
    // its bytes are no text.
    std::optional<FileBytes> readBytes(const std::string& path, std::uint64_t offset, std::size_t count) override;
    // Where DOSBox looks for its configuration: the current directory and
    // %LOCALAPPDATA%.
    DosboxFolders dosboxFolders();
};

}  // namespace meridox
