#pragma once
// The host's directories as the drive table asks for them, through the
// POSIX calls: realpath and stat, the password database for homes, read(2)
// for a configuration.
#include "drivemap/DosboxSearch.h"
#include "drivemap/DriveTable.h"

namespace meridox {

// A whole file, read with read(2); none, with why, when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path, std::string& why);

class PosixDirectories : public HostDirectories {
public:
    Probe probe(const std::string& path) override;
    bool isAbsolute(const std::string& path) const override { return !path.empty() && path[0] == '/'; }
    std::string currentDirectory() override;
    // "" is $HOME, else the user's entry in the password database.
    std::optional<std::string> homeOf(const std::string& user) override;
    std::optional<std::string> readFile(const std::string& path, std::string& why) override;
    std::optional<FileBytes> readBytes(const std::string& path, std::uint64_t offset, std::size_t count) override;
    std::optional<std::vector<std::string>> listDirectory(const std::string& path) override;
    // Where DOSBox looks for its configuration: the current directory,
    // $HOME, $XDG_CONFIG_HOME and $XDG_DATA_HOME.
    DosboxFolders dosboxFolders();
};

}  // namespace meridox
