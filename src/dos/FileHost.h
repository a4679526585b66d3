#pragma once
// The seam between the file layer and the host's file system: where a DOS
// name lands on this host, and replacing that file whole. The program's
// entry makes the host and hands it in; tests pass a scratch-directory or
// fault-injecting one.
#include <string>
#include <string_view>

namespace meridox {

// A checked DOS name and the host's path of the file it names.
struct HostFile {
    std::string dosName;  // the full name, drive and directories included: C:\WC\DOORX.BAT
    std::string path;     // as the host spells it
};

class FileHost {
public:
    virtual ~FileHost() = default;

    // The name check of the file layer, then the host's drives and
    // directories. Raises RunError: 64 or 68 for the name, 76 when a
    // directory on the way is missing.
    virtual HostFile resolve(std::string_view dosName) = 0;

    // Replaces the file with exactly these bytes, or leaves it as it was and
    // raises the file layer's RunError.
    virtual void replace(const HostFile& file, std::string_view bytes) = 0;
};

}  // namespace meridox
