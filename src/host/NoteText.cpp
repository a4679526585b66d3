/*
 * Builds the strings that the run's notes are put together from: prefixed lines, DOS paths and
 * names, and lists in words. The functions keep no state and work on the text alone, without
 * looking at a drive.
 */
#include "host/NoteText.h"

#include <algorithm>

#include "dos/AsciiCase.h"

namespace meridox {

// DOS's limit for the name before a file's extension.
constexpr std::size_t kDosNameLength = 8;

std::string warningLine(const std::string& text) { return "meridox: warning: " + text + "\n"; }
std::string noteLine(const std::string& text) { return "meridox: note: " + text + "\n"; }

std::string dosDirectory(const std::string& drive, const std::string& dir) {
    std::string path = upperAscii(drive + ":" + dir);
    std::replace(path.begin(), path.end(), '/', '\\');
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

std::string dosFileName(const std::string& name, const std::string& extension) {
    return upperAscii(name.substr(0, std::min(name.size(), kDosNameLength))) + "." + extension;
}

std::string dosDirectoryOf(const std::string& fullName) {
    const std::size_t slash = fullName.find_last_of('\\');
    if (slash == std::string::npos || fullName.size() < 2 || fullName[1] != ':') return {};
    // For D:\DOORX.BAT the last backslash is at 2, so the cut leaves D: and the next line restores
    // the root's backslash.
    std::string dir = fullName.substr(0, std::max<std::size_t>(slash, 2));
    if (dir.size() == 2) dir += '\\';
    return dir;
}

std::string dosBaseName(const std::string& fullName) {
    // A colon separates too, so C:DOORX.BAT gives DOORX.BAT.
    const std::size_t slash = fullName.find_last_of("\\:");
    return slash == std::string::npos ? fullName : fullName.substr(slash + 1);
}

std::string listed(const std::vector<std::string>& items) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return list;
}

}  // namespace meridox
