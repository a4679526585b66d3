#include "windows/WindowsFileHost.h"

#include <windows.h>

#include "dos/AsciiCase.h"
#include "dos/DriveLetters.h"
#include "dos/FileReplace.h"
#include "dos/RunError.h"
#include "console/Cp437.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

constexpr std::uint8_t kNoBreakSpace = 255;

bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

std::string driveRoot(char letter) { return std::string(1, letter) + ":\\"; }

// A Windows path taken apart: its drive (none on a share), its root and the
// parts below the root, spelled as Windows has them.
struct WindowsPlace {
    char drive = 0;
    std::string root;
    std::vector<std::string> parts;
};

// "D:\WC\X" is on D:; "\\server\share\WC" and its long form
// "\\?\UNC\server\share\WC" are on the share; "\\?\D:\WC" is on D:.
WindowsPlace placeOf(std::string_view path) {
    std::string text(path);
    std::string prefix;
    if (text.starts_with("\\\\?\\UNC\\")) {
        text = "\\\\" + text.substr(8);
    } else if (text.starts_with("\\\\?\\") || text.starts_with("\\\\.\\")) {
        prefix = text.substr(0, 4);
        text = text.substr(4);
    }
    WindowsPlace place;
    if (text.size() >= 2 && text[1] == ':' && isLetter(text[0])) {
        place.drive = upperAscii(text[0]);
        place.root = driveRoot(place.drive);
        place.parts = pathParts(std::string_view(text).substr(2));
        return place;
    }
    std::vector<std::string> parts = pathParts(text);
    // A share's root is its server and share; a device's (\\?\Volume{...}) the device.
    const std::size_t rootParts = prefix.empty() ? 2 : 1;
    const std::string lead = prefix.empty() ? "\\\\" : prefix;
    place.root = lead;
    for (std::size_t i = 0; i < rootParts && i < parts.size(); ++i) place.root += parts[i] + "\\";
    if (parts.size() > rootParts) place.parts.assign(parts.begin() + rootParts, parts.end());
    return place;
}

bool driveExists(char letter) { return GetDriveTypeW(utf16Of(driveRoot(letter)).c_str()) != DRIVE_NO_ROOT_DIR; }

// The current directory Windows keeps for a drive that is not current.
WindowsPlace directoryOfDrive(char letter) {
    const std::wstring relative = utf16Of(std::string(1, letter) + ":.");
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(relative.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) break;
        if (length < buffer.size()) {
            buffer.resize(length);
            const WindowsPlace place = placeOf(utf8Of(buffer));
            if (place.drive == letter) return place;
            break;
        }
        buffer.resize(length);  // the size it needs, its terminator included
    }
    return WindowsPlace{letter, driveRoot(letter), {}};
}

// A part as Windows spells it (UTF-8), shown in code page 437.
std::string dosSpelling(const std::string& part) {
    std::string text;
    const std::wstring wide = utf16Of(part);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t ch = wide[i];
        if (ch < 0x80) {
            text += static_cast<char>(ch);
            continue;
        }
        const bool pair = ch >= 0xD800 && ch <= 0xDBFF && i + 1 < wide.size();
        if (pair) ++i;  // a character beyond the first plane: none of code page 437's
        const std::optional<std::uint8_t> code = pair ? std::nullopt : cp437::fromUnicode(ch);
        text += code ? static_cast<char>(*code) : '?';
    }
    return text;
}

std::vector<std::string> dosSpellings(const std::vector<std::string>& parts) {
    std::vector<std::string> spelled;
    for (const auto& part : parts) spelled.push_back(dosSpelling(part));
    return spelled;
}

// A typed part (code page 437 bytes) as Windows spells it (UTF-8).
std::string windowsSpelling(std::string_view part) {
    std::string text;
    for (const char byte : part) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            text += cp437::encodeUtf8(code == kNoBreakSpace ? U'\u00A0' : cp437::toUnicode(code));
        }
    }
    return text;
}

// Whether the parts of a path start with those of another, in any case (as
// Windows compares names).
bool startsWithParts(const std::vector<std::string>& parts, const std::vector<std::string>& start) {
    if (start.size() > parts.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (upperAscii(parts[i]) != upperAscii(start[i])) return false;
    }
    return true;
}

}  // namespace

bool WindowsFileHost::exists(char letter) const {
    return map_.empty() ? driveExists(letter) : map_.count(letter) != 0;
}

// A drive's root: the system's own, or the directory the map has for it.
std::string WindowsFileHost::rootOf(char letter) const {
    if (map_.empty()) return driveRoot(letter);
    std::string root = map_.at(letter);
    if (!root.empty() && !isPathSeparator(root.back())) root += '\\';
    return root;
}

// With a map: the deepest mapped directory that holds the current
// directory is the current drive, the rest of the path its current
// directory; outside every one, C: (or the lowest letter) at its root.
WindowsFileHost::Placed WindowsFileHost::placeMapped(std::string_view dosName, const std::string& cwd) {
    const WindowsPlace here = placeOf(cwd);
    char current = 0;
    std::vector<std::string> below;
    std::size_t deepest = 0;
    for (const auto& [letter, dir] : map_) {
        const WindowsPlace root = placeOf(dir);
        if (upperAscii(root.root) != upperAscii(here.root) || !startsWithParts(here.parts, root.parts)) continue;
        if (current != 0 && root.parts.size() + 1 <= deepest) continue;
        current = letter;
        deepest = root.parts.size() + 1;
        below.assign(here.parts.begin() + static_cast<std::ptrdiff_t>(root.parts.size()), here.parts.end());
    }
    DosDrives drives;
    drives.exists = [this](char letter) { return exists(letter); };
    drives.current = current != 0 ? current : fallbackDrive(drives.exists);
    drives.currentDirectory = [current, &below](char letter) {
        return letter == current ? DriveDirectory{dosSpellings(below), true, false} : DriveDirectory{};
    };
    Placed placed;
    placed.name = checkNameOnDrives(dosName, drives);
    placed.root = rootOf(placed.name.drive);
    for (std::size_t i = 0; i < placed.name.parts.size(); ++i) {
        placed.parts.push_back(i < placed.name.hostParts ? below[i] : windowsSpelling(placed.name.parts[i]));
    }
    return placed;
}

WindowsFileHost::Placed WindowsFileHost::place(std::string_view dosName) {
    std::string cwd;
    checkFileStep(FileStep::Look, files_.currentDirectory(cwd));
    if (!map_.empty()) return placeMapped(dosName, cwd);
    const WindowsPlace here = placeOf(cwd);
    DosDrives drives;
    drives.exists = driveExists;
    drives.current = here.drive != 0 ? here.drive : fallbackDrive(drives.exists);
    WindowsPlace taken;  // the current directory the name starts from, if any
    drives.currentDirectory = [&here, &taken, current = drives.current](char letter) {
        if (here.drive == 0 && letter == current) {
            taken = here;
            return DriveDirectory{here.parts, false, true};
        }
        taken = letter == here.drive ? here : directoryOfDrive(letter);
        return DriveDirectory{dosSpellings(taken.parts), true, false};
    };
    Placed placed;
    placed.name = checkNameOnDrives(dosName, drives);
    const DosFileName& name = placed.name;
    placed.root = name.hostRooted ? taken.root : driveRoot(name.drive);
    for (std::size_t i = 0; i < name.parts.size(); ++i) {
        placed.parts.push_back(i < name.hostParts ? taken.parts[i] : windowsSpelling(name.parts[i]));
    }
    return placed;
}

// The path of the root and the first parts of a placed name.
std::string WindowsFileHost::pathOf(const Placed& placed, std::size_t parts) const {
    std::string path = placed.root;
    for (std::size_t i = 0; i < parts; ++i) path = files_.join(path, placed.parts[i]);
    return path;
}

// The root and every directory below it on the way to the file must be
// there: else 76, saying which is missing, or the fault that kept it from
// being seen (a drive not ready is 71).
void WindowsFileHost::checkDirectories(const Placed& placed) {
    for (std::size_t depth = 0; depth < placed.parts.size(); ++depth) {
        const std::string dir = pathOf(placed, depth);
        FileInfo info;
        const FileFault fault = files_.inspect(dir, true, info);
        if (fault == FileFault::None && info.kind == FileKind::Directory) continue;
        if (fault == FileFault::None) throw RunError(kPathNotFound, RaiseSite::PathMissing, dir + " is not a directory");
        if (fault == FileFault::Missing || fault == FileFault::NotADirectory) {
            throw RunError(kPathNotFound, RaiseSite::PathMissing, "no directory " + dir);
        }
        raiseFileFault(FileStep::Look, fault);
    }
}

HostFile WindowsFileHost::resolve(std::string_view dosName) {
    const Placed placed = place(dosName);
    // Taken from a share's directory, the name has no DOS full name.
    const std::string full = placed.name.hostRooted ? upperAscii(dosName) : placed.name.fullName();
    const std::string path = pathOf(placed, placed.parts.size());
    try {
        if (placed.parts.empty()) {
            throw RunError(kPathFileAccessError, RaiseSite::NotAFile, "the name is a drive's root directory");
        }
        checkDirectories(placed);
    } catch (const RunError& error) {
        throw error.withHostPath(path);
    }
    return HostFile{full, path};
}

void WindowsFileHost::replace(const HostFile& file, std::string_view bytes) {
    replaceFileWhole(files_, file.path, bytes);
}

DirectoryLookup WindowsFileHost::lookDirectory(std::string_view dosPath) {
    const std::string name = directoryName(dosPath);
    if (name.size() >= 2 && name[1] == ':' && isLetter(name[0]) && !exists(upperAscii(name[0]))) {
        return DirectoryLookup{DirectoryLookup::Found::NoDrive, {},
                               driveLetters([this](char letter) { return exists(letter); })};
    }
    try {
        const Placed placed = place(name);
        const std::string path = pathOf(placed, placed.parts.size());
        FileInfo info;
        if (files_.inspect(path, true, info) == FileFault::None && info.kind == FileKind::Directory) {
            return DirectoryLookup{DirectoryLookup::Found::Yes, path, {}};
        }
    } catch (const RunError&) {
    }
    return DirectoryLookup{};
}

std::vector<std::string> WindowsFileHost::driveList() const {
    std::vector<std::string> lines;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (driveExists(letter)) lines.push_back(driveRoot(letter) + " (the system's own)\n");
    }
    return lines;
}

std::optional<std::string> WindowsFileHost::findFile(const std::string& hostDir, const std::string& name) {
    const std::string path = files_.join(hostDir, windowsSpelling(name));
    FileInfo info;
    if (files_.inspect(path, true, info) == FileFault::None && info.kind == FileKind::File) return path;
    return std::nullopt;
}

}  // namespace meridox
