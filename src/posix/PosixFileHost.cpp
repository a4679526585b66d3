#include "posix/PosixFileHost.h"

#include <algorithm>

#include "console/FileReplace.h"
#include "console/RunError.h"

namespace meridox {
namespace {

char lowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace

HostFile PosixFileHost::resolve(std::string_view dosName) {
    const DosFileName name = checkDosFileName(dosName, [this] {
        std::string path;
        checkFileStep(FileStep::Look, files_.currentDirectory(path));
        return hostPathParts(path);
    });
    return HostFile{name.fullName(), hostPath(name)};
}

void PosixFileHost::replace(const HostFile& file, std::string_view bytes) {
    replaceFileWhole(files_, file.path, bytes);
}

std::string PosixFileHost::hostPath(const DosFileName& name) {
    if (name.parts.empty()) throw RunError(kPathFileAccessError, RaiseSite::NotAFile);  // the root directory itself
    std::string dir = "/";
    for (std::size_t i = 0; i + 1 < name.parts.size(); ++i) dir = findDirectory(dir, name.parts[i]);
    return findFile(dir, name.parts.back());
}

// The entries of dir that match name ignoring case, in byte order.
std::vector<std::string> PosixFileHost::caseMatches(const std::string& dir, const std::string& name) {
    std::vector<std::string> names;
    checkFileStep(FileStep::List, files_.list(dir, names));
    std::vector<std::string> matches;
    for (auto& entry : names) {
        if (sameIgnoringCase(entry, name)) matches.push_back(std::move(entry));
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

// The directory part below dir: exactly as spelled, else the first entry that
// matches ignoring case. A part that is missing or not a directory is 76.
std::string PosixFileHost::findDirectory(const std::string& dir, const std::string& part) {
    const std::string exact = files_.join(dir, part);
    FileInfo info;
    const FileFault fault = files_.inspect(exact, true, info);
    if (fault == FileFault::None) {
        if (info.kind == FileKind::Directory) return exact;
        throw RunError(kPathNotFound, RaiseSite::PathMissing);
    }
    if (fault != FileFault::Missing) raiseFileFault(FileStep::Look, fault);
    for (const auto& entry : caseMatches(dir, part)) {
        const std::string path = files_.join(dir, entry);
        if (files_.inspect(path, true, info) == FileFault::None && info.kind == FileKind::Directory) return path;
    }
    throw RunError(kPathNotFound, RaiseSite::PathMissing);
}

// The file's path: exactly as spelled when something stands there, else the
// first entry that matches ignoring case, else the name as spelled (upper
// case) for a new file.
std::string PosixFileHost::findFile(const std::string& dir, const std::string& name) {
    const std::string exact = files_.join(dir, name);
    FileInfo info;
    const FileFault fault = files_.inspect(exact, false, info);
    if (fault == FileFault::None) return exact;
    if (fault != FileFault::Missing) raiseFileFault(FileStep::Look, fault);
    const auto matches = caseMatches(dir, name);
    return matches.empty() ? exact : files_.join(dir, matches.front());
}

}  // namespace meridox
