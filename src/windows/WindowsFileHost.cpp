/*
 * Turns DOS names into Windows paths and answers lookups of directories, drives and file sizes.
 * Whether a drive map is present decides the route: with one, names go to the resolver; without
 * one, place() reads the current directory, has the name checked against the system's drives and
 * builds a root with its parts. resolve() joins those with pathOf(), makes sure the directories on
 * the way are there, and gives back the HostFile whose path replace() writes. lookDirectory()
 * follows the same route but answers where resolve() would throw. The current directory is read
 * anew on each unmapped placement, so a relative name follows it.
 */
#include "windows/WindowsFileHost.h"

#include <windows.h>

#include "dos/AsciiCase.h"
#include "dos/DriveLetters.h"
#include "dos/FileReplace.h"
#include "dos/RunError.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

// ASCII only and independent of the locale, as drive letters are A to Z.
bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// Only a missing root counts as no drive. A CD drive without a disc still has its type and so
// exists; the fault shows later, when its root is inspected.
bool driveExists(char letter) { return GetDriveTypeW(utf16Of(driveRoot(letter)).c_str()) != DRIVE_NO_ROOT_DIR; }

// The current directory Windows keeps for a drive that is not current.
WindowsPlace directoryOfDrive(char letter) {
    // The dot after the colon makes Windows complete the name from the directory it keeps for that
    // drive; a backslash there would always give the root.
    const std::wstring relative = utf16Of(std::string(1, letter) + ":.");
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(relative.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) break;
        if (length < buffer.size()) {
            buffer.resize(length);
            const WindowsPlace place = placeOf(utf8Of(buffer));
            // An answer that does not lie on the drive asked for is not used, and the drive's root
            // below stands in for it, as it does when the call fails.
            if (place.drive == letter) return place;
            break;
        }
        buffer.resize(length);  // the size it needs, its terminator included
    }
    return WindowsPlace{letter, driveRoot(letter), {}};
}

}  // namespace

bool WindowsFileHost::exists(char letter) const { return mapped() ? resolver_.exists(letter) : driveExists(letter); }

// Without a map: a name on the system's own drives.
PlacedName WindowsFileHost::place(std::string_view dosName) {
    std::string cwd;
    checkFileStep(FileStep::Look, files_.currentDirectory(cwd));
    const WindowsPlace here = placeOf(cwd);
    DosDrives drives;
    drives.exists = driveExists;
    // On a share there is no current drive letter, so one is chosen from the drives that exist.
    drives.current = here.drive != 0 ? here.drive : fallbackDrive(drives.exists);
    WindowsPlace taken;  // the current directory the name starts from, if any
    // Called back while the name is checked. Besides its answer it leaves in taken the Windows
    // place that it was based on, which the code below needs for the root and the original
    // spellings; taken must therefore outlive the check.
    drives.currentDirectory = [&here, &taken, current = drives.current, this](char letter) {
        if (here.drive == 0 && letter == current) {
            taken = here;
            return DriveDirectory{here.parts, false, true};
        }
        taken = letter == here.drive ? here : directoryOfDrive(letter);
        // The DOS side sees the parts in the code page, while taken keeps them as Windows spells
        // them.
        return DriveDirectory{dosSpellings(taken.parts, paths_.codePage()), true, false};
    };
    PlacedName placed;
    placed.name = checkNameOnDrives(dosName, drives);
    const DosFileName& name = placed.name;
    placed.root = name.hostRooted ? taken.root : driveRoot(name.drive);
    for (std::size_t i = 0; i < name.parts.size(); ++i) {
        // The first hostParts parts come from the current directory and are copied from taken,
        // because a character the code page lacks could not be turned back from the DOS name. In
        // D:\Games\Bbs with hostParts 2, "DATA\X.TXT" gives Games, Bbs, DATA, X.TXT, and only the
        // last two are respelled.
        placed.parts.push_back(i < name.hostParts ? taken.parts[i] : windowsSpelling(name.parts[i], paths_.codePage()));
    }
    return placed;
}

// The path of the root and the first parts of a placed name.
std::string WindowsFileHost::pathOf(const PlacedName& placed, std::size_t parts) const {
    // The count must not exceed the parts there are; zero gives the root alone.
    std::string path = placed.root;
    for (std::size_t i = 0; i < parts; ++i) path = files_.join(path, placed.parts[i]);
    return path;
}

// The root and every directory below it on the way to the file must be
// there: else 76, saying which is missing, or the fault that kept it from
// being seen (a drive not ready is 71).
void WindowsFileHost::checkDirectories(const PlacedName& placed) {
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
    if (mapped()) {
        const PlacedName placed = resolver_.place(dosName);
        const std::string path = resolver_.filePath(placed);
        return HostFile{placed.name.fullName(), path};
    }
    // Done outside the try block, since no host path is known to add to an error until the name
    // has been placed.
    const PlacedName placed = place(dosName);
    // Taken from a share's directory, the name has no DOS full name.
    const std::string full = placed.name.hostRooted ? upperAscii(dosName) : placed.name.fullName();
    const std::string path = pathOf(placed, placed.parts.size());
    try {
        // With no parts, checkDirectories() would have nothing to look at, so a bare root has to
        // be refused here.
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
    // Checked before the name is placed, so that an unknown letter gets its own answer along with
    // the letters that do exist. exists() follows the map when there is one.
    if (name.size() >= 2 && name[1] == ':' && isLetter(name[0]) && !exists(upperAscii(name[0]))) {
        return DirectoryLookup{DirectoryLookup::Found::NoDrive, {},
                               driveLetters([this](char letter) { return exists(letter); })};
    }
    // A name that cannot be placed is no error for this lookup: the exception ends here and the
    // default answer is returned, as for a directory that is not there.
    try {
        if (mapped()) return resolver_.directory(resolver_.place(name));
        const PlacedName placed = place(name);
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
        // Each entry carries its own line end, so it can be printed as it stands.
        if (driveExists(letter)) lines.push_back(driveRoot(letter) + " (the system's own)\n");
    }
    return lines;
}

std::optional<std::string> WindowsFileHost::findFile(const std::string& hostDir, const std::string& name) {
    return resolver_.findFile(hostDir, name);
}

std::optional<std::uintmax_t> WindowsFileHost::fileSize(const std::string& hostPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Reads the directory entry's data without opening the file, so a file that another program
    // has locked can still be measured.
    if (!GetFileAttributesExW(utf16Of(hostPath).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    // Widened before the shift, because a 32-bit value cannot be shifted by 32. A high half of 1
    // and a low half of 5 make 4294967301.
    return (static_cast<std::uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool WindowsFileHost::sameDirectory(const std::string& a, const std::string& b) {
    // Without the separators that end it, but a drive's root (C:\) kept whole.
    const auto trimmed = [](std::string path) {
        while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
        return path;
    };
    // Compares the spelling only and never asks the disk: "C:\BBS\" and "c:\bbs" are the same,
    // while letters outside ASCII must match exactly.
    return sameIgnoringAsciiCase(trimmed(a), trimmed(b));
}

}  // namespace meridox
