#pragma once
// The file host of a POSIX system. There is one drive, C:, whose root is the
// host's root directory, and the host's current directory is the drive's.
//
// Directory parts are found exactly as spelled first, otherwise by a
// case-insensitive match (DOORS finds doors). A file whose name differs only
// in case is the file of that name and is replaced; a new file gets the
// upper-case name. Replacing goes through the file layer's whole-file
// replace on the given FileSystem.
#include <string>
#include <string_view>
#include <vector>

#include "console/DosFileName.h"
#include "console/FileHost.h"
#include "console/FileSystem.h"

namespace meridox {

class PosixFileHost : public FileHost {
public:
    explicit PosixFileHost(FileSystem& files) : files_(files) {}

    HostFile resolve(std::string_view dosName) override;
    void replace(const HostFile& file, std::string_view bytes) override;

    // The host path of a checked name, found part by part as above.
    std::string hostPath(const DosFileName& name);

private:
    std::string findDirectory(const std::string& dir, const std::string& part);
    std::string findFile(const std::string& dir, const std::string& name);
    std::vector<std::string> caseMatches(const std::string& dir, const std::string& name);

    FileSystem& files_;
};

}  // namespace meridox
