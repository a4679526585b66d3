#pragma once
// Windows's paths: a drive's root ("D:\"), a share's ("\\server\share\")
// or, in the long forms, a device's ("\\?\Volume{...}\"), either separator
// between parts; names found in any case; a DOS name's code page 437 bytes
// spelled in Unicode (kept as UTF-8), and a Windows name shown in code page
// 437 with '?' for what it has not.
#include <string>
#include <string_view>
#include <vector>

#include "drivemap/PathSpelling.h"

namespace meridox {

// A Windows path taken apart: its drive (0 on a share or device), its root
// and the parts below the root, spelled as Windows has them.
struct WindowsPlace {
    char drive = 0;
    std::string root;
    std::vector<std::string> parts;
};

// "D:\WC\X" is on D:; "\\server\share\WC" and its long form
// "\\?\UNC\server\share\WC" are on the share; "\\?\D:\WC" is on D:.
WindowsPlace placeOf(std::string_view path);

std::string driveRoot(char letter);

// A typed part (code page 437 bytes) as Windows spells it (UTF-8).
std::string windowsSpelling(std::string_view part);
// A part as Windows spells it (UTF-8), shown in code page 437.
std::string dosSpelling(std::string_view part);
std::vector<std::string> dosSpellings(const std::vector<std::string>& parts);

class WindowsPaths final : public PathSpelling {
public:
    SplitPath split(std::string_view path) const override;
    bool caseBlind() const override { return true; }
    // "D:\BBS\": a drive's root ends in a backslash.
    std::string driveRoot(const std::string& dir) const override;
    std::string systemSpelling(std::string_view dosPart) const override { return windowsSpelling(dosPart); }
    std::string dosSpelling(std::string_view systemPart) const override { return meridox::dosSpelling(systemPart); }
};

}  // namespace meridox
