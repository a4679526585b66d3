#pragma once
// The host's directories as the drive table asks for them, through the
// POSIX calls: realpath and stat, the password database for homes, read(2)
// for a configuration.
#include "drivemap/DriveTable.h"

namespace meridox {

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
};

}  // namespace meridox
