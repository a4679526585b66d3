#pragma once
// How a host writes its paths and names, as far as finding a DOS name on
// its directories needs it: where a path's root ends and how the rest comes
// apart, whether the system finds a name whatever its case, and how a DOS
// name's code page 437 bytes are spelled there.
#include <string>
#include <string_view>
#include <vector>

namespace meridox {

// A host path taken apart: its root ("/", "D:\", "\\server\share\") and
// the parts below it.
struct SplitPath {
    std::string root;
    std::vector<std::string> parts;
};

class PathSpelling {
public:
    virtual ~PathSpelling() = default;

    virtual SplitPath split(std::string_view path) const = 0;
    // The system itself finds a name in any case (then no directory is
    // read to find a name that differs from it in case alone).
    virtual bool caseBlind() const = 0;
    // A mapped directory as the root of its drive is written.
    virtual std::string driveRoot(const std::string& dir) const { return dir; }
    // A checked part of a DOS name (code page 437 bytes) as the system
    // spells it, and a part the system spells as DOS shows it.
    virtual std::string systemSpelling(std::string_view dosPart) const { return std::string(dosPart); }
    virtual std::string dosSpelling(std::string_view systemPart) const { return std::string(systemPart); }
};

}  // namespace meridox
