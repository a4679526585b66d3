#pragma once
// Windows's paths: a drive's root ("D:\"), a share's ("\\server\share\")
// or, in the long forms, a device's ("\\?\Volume{...}\"), either separator
// between parts; names found in any case; a DOS name's bytes (in the code
// page of the answers, 437 unless told) spelled in Unicode (kept as UTF-8),
// and a Windows name shown in that code page with '?' for what it has not.
#include <string>
#include <string_view>
#include <vector>

#include "console/CodePage.h"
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

// A typed part (bytes of the code page) as Windows spells it (UTF-8).
std::string windowsSpelling(std::string_view part, const CodePage& codePage = CodePage());
// A part as Windows spells it (UTF-8), shown in the code page.
std::string dosSpelling(std::string_view part, const CodePage& codePage = CodePage());
std::vector<std::string> dosSpellings(const std::vector<std::string>& parts, const CodePage& codePage = CodePage());

class WindowsPaths final : public PathSpelling {
public:
    explicit WindowsPaths(CodePage codePage = CodePage()) : codePage_(codePage) {}
    SplitPath split(std::string_view path) const override;
    bool caseBlind() const override { return true; }
    // "D:\BBS\": a drive's root ends in a backslash.
    std::string driveRoot(const std::string& dir) const override;
    std::string systemSpelling(std::string_view dosPart) const override { return windowsSpelling(dosPart, codePage_); }
    std::string dosSpelling(std::string_view systemPart) const override {
        return meridox::dosSpelling(systemPart, codePage_);
    }
    const CodePage& codePage() const { return codePage_; }

private:
    CodePage codePage_;
};

}  // namespace meridox
