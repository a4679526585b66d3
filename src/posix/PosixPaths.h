#pragma once
// A POSIX system's paths: one root, "/", parts between slashes (a backslash
// is a name's own character), and names that differ in case are different
// names.
#include "dos/PathParts.h"
#include "drivemap/PathSpelling.h"

namespace meridox {

class PosixPaths final : public PathSpelling {
public:
    SplitPath split(std::string_view path) const override { return SplitPath{"/", pathParts(path, "/")}; }
    bool caseBlind() const override { return false; }
};

}  // namespace meridox
