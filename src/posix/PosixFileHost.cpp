#include "posix/PosixFileHost.h"

#include <algorithm>

#include "dos/AsciiCase.h"
#include "dos/DriveLetters.h"
#include "dos/FileReplace.h"
#include "dos/RunError.h"
#include "host/DosboxNames.h"

namespace meridox {

// The drives the name check sees: today's one drive, or the map's.
DosDrives PosixFileHost::dosDrives() {
    const auto hostDirectory = [this] {
        std::string path;
        checkFileStep(FileStep::Look, files_.currentDirectory(path));
        return path;
    };
    if (drives_.empty()) return oneDrive([hostDirectory] { return hostPathParts(hostDirectory()); });
    DosDrives drives;
    const std::string cwd = hostDirectory();
    const DrivePlace place = drivePlaceOf(drives_, cwd);
    drives.exists = [this](char letter) { return drives_.count(letter) != 0; };
    drives.current = place.letter != 0 ? place.letter : fallbackDrive(drives.exists);
    drives.currentDirectory = [place](char letter) {
        if (letter != place.letter) return DriveDirectory{};  // the root
        return DriveDirectory{place.parts, true, false};
    };
    return drives;
}

std::string PosixFileHost::rootOf(const DosFileName& name) const {
    if (drives_.empty() || name.hostRooted) return "/";
    return drives_.at(name.drive);
}

HostFile PosixFileHost::resolve(std::string_view dosName) {
    try {
        return resolveName(dosName);
    } catch (const AliasUndecided& undecided) {
        throw RunError(kPathNotFound, RaiseSite::PathMissing,
                       "several directories may be the one DOSBox calls " + undecided.path);
    }
}

HostFile PosixFileHost::resolveName(std::string_view dosName) {
    // Without a map the one drive goes without saying.
    const DosFileName name =
        drives_.empty() ? checkDosFileName(dosName, dosDrives()) : checkNameOnDrives(dosName, dosDrives());
    const std::string full = upperAscii(name.fullName());
    try {
        return HostFile{full, hostPath(name)};
    } catch (const RunError& error) {
        throw error.withHostPath(spelledPath(name));
    }
}

// The host path of a name as it is spelled, for saying where a file would
// have gone.
std::string PosixFileHost::spelledPath(const DosFileName& name) const {
    std::string path = rootOf(name);
    for (const auto& part : name.parts) path = files_.join(path, part);
    return path;
}

void PosixFileHost::replace(const HostFile& file, std::string_view bytes) { replaceFileWhole(files_, file.path, bytes); }

std::string PosixFileHost::hostPath(const DosFileName& name) {
    if (name.parts.empty()) throw RunError(kPathFileAccessError, RaiseSite::NotAFile, "the name is a drive's root directory");
    std::string dir = rootOf(name);
    for (std::size_t i = 0; i + 1 < name.parts.size(); ++i) dir = findDirectoryPart(dir, name.parts[i]);
    return findFilePart(dir, name.parts.back());
}

DirectoryLookup PosixFileHost::lookDirectory(std::string_view dosPath) {
    DosDrives drives = dosDrives();
    const std::string path = directoryName(dosPath);
    if (path.size() >= 2 && path[1] == ':' && !drives.exists(upperAscii(path[0]))) {
        return DirectoryLookup{DirectoryLookup::Found::NoDrive, {}, driveLetters(drives.exists)};
    }
    try {
        const DosFileName name = checkDosFileName(path, drives);
        std::string dir = rootOf(name);
        for (const auto& part : name.parts) dir = findDirectoryPart(dir, part);
        return DirectoryLookup{DirectoryLookup::Found::Yes, dir, {}};
    } catch (const AliasUndecided&) {
        return DirectoryLookup{DirectoryLookup::Found::Unchecked, {}, {}};
    } catch (const RunError&) {
        return DirectoryLookup{};
    }
}

std::optional<std::string> PosixFileHost::findFile(const std::string& hostDir, const std::string& name) {
    try {
        const std::string path = findFilePart(hostDir, name);
        FileInfo info;
        if (files_.inspect(path, true, info) != FileFault::None || info.kind != FileKind::File) return std::nullopt;
        return path;
    } catch (const RunError&) {
        return std::nullopt;
    }
}

// The entries of dir that match name ignoring case, in byte order.
std::vector<std::string> PosixFileHost::caseMatches(const std::string& dir, const std::string& name) {
    std::vector<std::string> names;
    checkFileStep(FileStep::List, files_.list(dir, names));
    std::vector<std::string> matches;
    for (auto& entry : names) {
        if (sameIgnoringAsciiCase(entry, name)) matches.push_back(std::move(entry));
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

// The directory part below dir: exactly as spelled, else the first entry that
// matches ignoring case. A part that is missing or not a directory is 76.
std::string PosixFileHost::findDirectoryPart(const std::string& dir, const std::string& part) {
    const std::string exact = files_.join(dir, part);
    FileInfo info;
    const FileFault fault = files_.inspect(exact, true, info);
    if (fault == FileFault::None) {
        if (info.kind == FileKind::Directory) return exact;
        throw RunError(kPathNotFound, RaiseSite::PathMissing, exact + " is not a directory");
    }
    if (fault != FileFault::Missing) raiseFileFault(FileStep::Look, fault);
    for (const auto& entry : caseMatches(dir, part)) {
        const std::string path = files_.join(dir, entry);
        if (files_.inspect(path, true, info) == FileFault::None && info.kind == FileKind::Directory) return path;
    }
    if (const std::optional<std::string> alias = aliasMatch(dir, part)) {
        const std::string path = files_.join(dir, *alias);
        if (files_.inspect(path, true, info) == FileFault::None && info.kind == FileKind::Directory) return path;
    }
    throw RunError(kPathNotFound, RaiseSite::PathMissing, "no directory " + exact);
}

// The entry a short name such as QUEST-~1 stands for under DOSBox. Throws
// AliasUndecided when several entries may have it.
std::optional<std::string> PosixFileHost::aliasMatch(const std::string& dir, const std::string& part) {
    if (part.find('~') == std::string::npos) return std::nullopt;
    std::vector<std::string> names;
    if (files_.list(dir, names) != FileFault::None) return std::nullopt;
    const AliasMatch match = dosboxAliasOf(part, names);
    if (match.found == AliasMatch::Found::Undecided) throw AliasUndecided{files_.join(dir, part)};
    if (match.found == AliasMatch::Found::One) return match.entry;
    return std::nullopt;
}

// The file's path: exactly as spelled when something stands there, else the
// first entry that matches ignoring case, else the name as spelled (upper
// case) for a new file.
std::string PosixFileHost::findFilePart(const std::string& dir, const std::string& name) {
    const std::string exact = files_.join(dir, name);
    FileInfo info;
    const FileFault fault = files_.inspect(exact, false, info);
    if (fault == FileFault::None) return exact;
    if (fault != FileFault::Missing) raiseFileFault(FileStep::Look, fault);
    const auto matches = caseMatches(dir, name);
    return matches.empty() ? exact : files_.join(dir, matches.front());
}

}  // namespace meridox
