#include "posix/PosixFileHost.h"

#include <sys/stat.h>

#include "dos/AsciiCase.h"
#include "dos/DriveLetters.h"
#include "dos/FileReplace.h"
#include "dos/RunError.h"

namespace meridox {

// A name on the mapped drives, or without a map on the one drive, C:, whose
// root is the host's; then the host's current directory is asked only for a
// name that does not start at the root.
PlacedName PosixFileHost::place(std::string_view dosName) {
    if (hasDriveMap()) return resolver_.place(dosName);
    const auto hostDirectory = [this] {
        std::string path;
        checkFileStep(FileStep::Look, files_.currentDirectory(path));
        return paths_.split(path).parts;
    };
    return placedOn(checkDosFileName(dosName, oneDrive(hostDirectory)));
}

// A checked name as it stands on the host: on its mapped drive, or below the
// host's root; every part spelled as it is.
PlacedName PosixFileHost::placedOn(DosFileName name) const {
    std::string root = hasDriveMap() ? resolver_.map().at(name.drive) : "/";
    std::vector<std::string> parts = name.parts;
    return PlacedName{std::move(name), std::move(root), std::move(parts)};
}

HostFile PosixFileHost::resolve(std::string_view dosName) {
    const PlacedName placed = place(dosName);
    const std::string path = resolver_.filePath(placed);
    return HostFile{upperAscii(placed.name.fullName()), path};
}

void PosixFileHost::replace(const HostFile& file, std::string_view bytes) { replaceFileWhole(files_, file.path, bytes); }

std::string PosixFileHost::hostPath(const DosFileName& name) { return resolver_.filePath(placedOn(name)); }

DirectoryLookup PosixFileHost::lookDirectory(std::string_view dosPath) {
    const DriveExists exists = [this](char letter) { return hasDriveMap() ? resolver_.exists(letter) : letter == kHostDrive; };
    const std::string path = directoryName(dosPath);
    if (path.size() >= 2 && path[1] == ':' && !exists(upperAscii(path[0]))) {
        return DirectoryLookup{DirectoryLookup::Found::NoDrive, {}, driveLetters(exists)};
    }
    try {
        return resolver_.directory(place(path));
    } catch (const RunError&) {
        return DirectoryLookup{};
    }
}

std::optional<std::string> PosixFileHost::findFile(const std::string& hostDir, const std::string& name) {
    return resolver_.findFile(hostDir, name);
}

std::optional<std::uintmax_t> PosixFileHost::fileSize(const std::string& hostPath) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uintmax_t>(info.st_size);
}

// One folder reached through two mounts (C:\WC and H:\) is one device and
// inode, whatever the two paths say.
bool PosixFileHost::sameDirectory(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return a == b;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace meridox
