/*
 * Builds the map from drive letters to host directories and uses it to place a host path on a
 * drive. driveMapFor reads the configuration, takes its mount lines through dosboxMounts, makes
 * each directory absolute with mountDirectory and resolves it with existingDirectory before
 * storing it. The --drive options go through the same check afterwards. drivePlaceOf compares
 * paths as text, so the host path it gets must be absolute and resolved like the roots in the map.
 */
#include "posix/DriveMap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dos/AsciiCase.h"
#include "dos/DosFileName.h"
#include "posix/PosixFileSystem.h"

namespace meridox {
namespace {

// The carriage return counts as blank, so lines ending in CR LF read the same as those ending in
// LF.
bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

// The next word of a line: a quoted string (without its quotes) or a run of
// non-blanks. Empty when the line is used up.
std::string nextWord(std::string_view& line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (line.empty()) return {};
    std::string word;
    if (line.front() == '"') {
        const auto close = line.find('"', 1);
        // Without a closing quote the rest of the line is the word. An empty pair of quotes gives
        // an empty word, which callers can't tell from a used-up line.
        word = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        line.remove_prefix(close == std::string_view::npos ? line.size() : close + 1);
        return word;
    }
    while (!line.empty() && !isBlank(line.front())) {
        word += line.front();
        line.remove_prefix(1);
    }
    return word;
}

// The view is passed by value, so trimming it here leaves the caller's line whole for nextWord. A
// line that is no header gives an empty name, and so does [].
std::string sectionName(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return {};
    return upperAscii(line.substr(1, line.size() - 2));
}

// Read with the system's calls: the streams library would cost every start
// of the program its initialisation, used or not.
std::string readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw UsageError{"cannot read the DOSBox configuration " + path + ": " + std::strerror(errno)};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            // Saved before close, which may change errno.
            const int error = n == 0 ? 0 : errno;
            ::close(fd);
            if (error != 0) {
                throw UsageError{"cannot read the DOSBox configuration " + path + ": " + std::strerror(error)};
            }
            return text;
        }
    }
}

// The directory's resolved absolute path; a usage error naming where it was
// given when it is not an existing directory.
std::string existingDirectory(const std::string& dir, const std::string& given) {
    // realpath allocates the result with malloc, hence the free deleter.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(dir.c_str(), nullptr), &std::free);
    struct stat info {};
    if (!resolved || ::stat(resolved.get(), &info) != 0) {
        throw UsageError{given + ": no such directory " + dir};
    }
    if (!S_ISDIR(info.st_mode)) throw UsageError{given + ": " + dir + " is not a directory"};
    return resolved.get();
}

}  // namespace

std::vector<MountLine> dosboxMounts(std::string_view config) {
    std::vector<MountLine> mounts;
    bool inAutoexec = false;
    int number = 0;
    while (!config.empty()) {
        const auto end = config.find('\n');
        std::string_view line = config.substr(0, end);
        config.remove_prefix(end == std::string_view::npos ? config.size() : end + 1);
        // Counted before any line is skipped, so the number is the line's place in the file,
        // starting at 1, as error messages quote it.
        ++number;
        if (const std::string section = sectionName(line); !section.empty()) {
            inAutoexec = section == "AUTOEXEC";
            continue;
        }
        if (!inAutoexec) continue;
        if (upperAscii(nextWord(line)) != "MOUNT") continue;
        const std::string letter = upperAscii(nextWord(line));
        // Passes over forms such as mount -u c, whose second word is not a single letter.
        if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') continue;
        const std::string dir = nextWord(line);
        if (dir.empty()) continue;
        mounts.push_back(MountLine{letter[0], dir, number});
    }
    return mounts;
}

std::string mountDirectory(const std::string& dir, const std::string& configFolder, const std::string& home) {
    if (dir == "~") return home;
    // substr(1) keeps the slash: ~/dos with home /home/u gives /home/u/dos.
    if (dir.rfind("~/", 0) == 0) return home + dir.substr(1);
    if (!dir.empty() && dir[0] == '/') return dir;
    return configFolder == "/" ? "/" + dir : configFolder + "/" + dir;
}

DriveMap driveMapFor(const HostOptions& options) {
    DriveMap drives;
    if (options.dosboxConfig) {
        const std::string& file = *options.dosboxConfig;
        const char* home = std::getenv("HOME");
        for (const MountLine& mount : dosboxMounts(readFile(file))) {
            const std::string dir = mountDirectory(mount.dir, PosixFileSystem().parent(file), home != nullptr ? home : "");
            const std::string where = file + ":" + std::to_string(mount.lineNumber) + ": mount " + mount.letter;
            // A later mount of the same letter replaces the earlier one.
            drives[mount.letter] = existingDirectory(dir, where);
        }
    }
    // Runs last so that an option wins over a mount of its letter. The mounts have been checked by
    // then, so one with a missing directory throws even when an option names its letter.
    for (const auto& [letter, dir] : options.drives) {
        drives[letter] = existingDirectory(dir, std::string("--drive ") + letter + "=" + dir);
    }
    return drives;
}

DrivePlace drivePlaceOf(const DriveMap& drives, const std::string& hostPath) {
    DrivePlace place;
    std::size_t deepest = 0;
    for (const auto& [letter, root] : drives) {
        // The character after the root must be a slash: /home/u/dos holds /home/u/dos/a but not
        // /home/u/dosbox. The root directory holds every absolute path and is tested apart, as its
        // own slash is already the last character.
        const bool inside = hostPath == root || root == "/" ||
                            (hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 &&
                             hostPath[root.size()] == '/');
        // Length stands for depth, since all roots that hold the path are prefixes of it. When two
        // letters share a root the first in map order stays.
        if (!inside || (place.letter != 0 && root.size() <= deepest)) continue;
        place.letter = letter;
        deepest = root.size();
        place.parts = hostPathParts(root == "/" ? hostPath : hostPath.substr(root.size()));
    }
    return place;
}

}  // namespace meridox
