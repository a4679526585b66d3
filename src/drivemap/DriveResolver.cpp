#include "drivemap/DriveResolver.h"

#include <algorithm>
#include <cstdint>

#include "dos/AsciiCase.h"
#include "dos/DriveLetters.h"
#include "dos/FileReplace.h"
#include "dos/RunError.h"
#include "drivemap/DosboxNames.h"

namespace meridox {
namespace {

bool sameName(const std::string& a, const std::string& b, bool caseBlind) {
    return caseBlind ? sameIgnoringAsciiCase(a, b) : a == b;
}

// Whether the path lies at or below the root.
bool holds(const SplitPath& root, const SplitPath& path, bool caseBlind) {
    if (!sameName(root.root, path.root, caseBlind) || root.parts.size() > path.parts.size()) return false;
    for (std::size_t i = 0; i < root.parts.size(); ++i) {
        if (!sameName(root.parts[i], path.parts[i], caseBlind)) return false;
    }
    return true;
}

// Whether two of the entries differ only in case. Most directories have no
// such pair, and then no name can be a twin's: this answers it with one
// sorted list of views, where the names DOSBox would give every entry take
// a copy of the whole listing and more.
bool anyCaseTwins(const std::vector<std::string>& entries) {
    std::vector<std::string_view> views(entries.begin(), entries.end());
    const auto foldedLess = [](std::string_view a, std::string_view b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return upperAscii(x) < upperAscii(y); });
    };
    std::sort(views.begin(), views.end(), foldedLess);
    return std::adjacent_find(views.begin(), views.end(), [](std::string_view a, std::string_view b) {
               return a != b && sameIgnoringAsciiCase(a, b);
           }) != views.end();
}

// A name's hash with letters folded to upper case (FNV-1a): two names that
// differ only in case have the same one.
std::uint64_t foldedHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(upperAscii(c))) * 1099511628211ULL;
    return hash;
}

// Whether dir may hold two entries that differ only in case: false when no
// two of its names fold to the same hash, which is the usual directory's
// answer, found with eight bytes an entry where its listing (a 400-entry
// /tmp's names and their list) took about 50 kB.
FileFault mayHoldCaseTwins(FileSystem& files, const std::string& dir, bool& may) {
    std::vector<std::uint64_t> hashes;
    const FileFault fault = files.eachEntry(dir, [&hashes](std::string_view name) { hashes.push_back(foldedHash(name)); });
    std::sort(hashes.begin(), hashes.end());
    may = std::adjacent_find(hashes.begin(), hashes.end()) != hashes.end();
    return fault;
}

}  // namespace

DrivePlace drivePlaceOf(const DriveMap& drives, const std::string& hostPath, const PathSpelling& paths) {
    const SplitPath here = paths.split(hostPath);
    DrivePlace place;
    std::size_t deepest = 0;
    for (const auto& [letter, dir] : drives) {
        const SplitPath root = paths.split(dir);
        if (!holds(root, here, paths.caseBlind())) continue;
        // Two letters of the same directory: the first keeps it.
        if (place.letter != 0 && root.parts.size() <= deepest) continue;
        place.letter = letter;
        deepest = root.parts.size();
        place.parts.assign(here.parts.begin() + static_cast<std::ptrdiff_t>(root.parts.size()), here.parts.end());
    }
    return place;
}

DrivePlace startPlaceOf(const DriveTable& table) {
    const auto writable = [&table](char letter) {
        const auto drive = table.drives.find(letter);
        return drive != table.drives.end() && !drive->second.readOnly;
    };
    if (writable(table.prompt.letter)) return DrivePlace{table.prompt.letter, table.prompt.parts};
    if (writable('C')) return DrivePlace{'C', {}};
    for (const auto& [letter, drive] : table.drives) {
        if (!drive.readOnly) return DrivePlace{letter, {}};
    }
    return {};
}

bool DriveResolver::currentDirectoryMapped() {
    std::string cwd;
    if (files_.currentDirectory(cwd) != FileFault::None) return true;  // the name's own check says so
    return drivePlaceOf(map_, cwd, paths_).letter != 0;
}

PlacedName DriveResolver::place(std::string_view dosName) {
    std::string cwd;
    checkFileStep(FileStep::Look, files_.currentDirectory(cwd));
    DrivePlace here = drivePlaceOf(map_, cwd, paths_);
    if (here.letter == 0 && start_.letter != 0 && exists(start_.letter)) here = start_;
    DosDrives drives;
    drives.exists = [this](char letter) { return exists(letter); };
    drives.current = here.letter != 0 ? here.letter : fallbackDrive(drives.exists);
    drives.currentDirectory = [this, &here](char letter) {
        if (letter != here.letter) return DriveDirectory{};  // the root
        DriveDirectory current;
        std::string dir = paths_.driveRoot(map_.at(letter));
        for (const auto& part : here.parts) {
            current.parts.push_back(dosboxNameIn(dir, part));
            dir = files_.join(dir, part);
        }
        return current;
    };
    PlacedName placed{checkNameOnDrives(dosName, drives), {}, {}};
    DosFileName& name = placed.name;
    placed.root = paths_.driveRoot(map_.at(name.drive));
    for (std::size_t i = 0; i < name.parts.size(); ++i) {
        if (i < name.hostParts) {
            placed.parts.push_back(here.parts[i]);
            continue;
        }
        // A long name is the DOS name itself, upper case as DOS shows it.
        if (longNames_) name.parts[i] = upperAscii(name.typed[i]);
        placed.parts.push_back(paths_.systemSpelling(longNames_ ? name.typed[i] : name.parts[i]));
    }
    return placed;
}

// A host folder of the current directory as DOSBox names it: its short
// name (QUEST-~1 for Quest-Door) where it is no DOS name and no other entry
// of its directory shares the short name's first letters; else as the
// system spells it for DOS.
std::string DriveResolver::dosboxNameIn(const std::string& dir, const std::string& part) {
    const std::optional<std::string> alias = dosboxShortName(part, 1, naming_);
    if (!alias) return paths_.dosSpelling(part);
    std::vector<std::string> names;
    if (files_.list(dir, names) != FileFault::None) return paths_.dosSpelling(part);
    const AliasMatch match = dosboxAliasOf(*alias, names, naming_);
    return match.found == AliasMatch::Found::One && match.entry == part ? *alias : paths_.dosSpelling(part);
}

std::string DriveResolver::spelledPath(const PlacedName& placed) const {
    std::string path = placed.root;
    for (const auto& part : placed.parts) path = files_.join(path, part);
    return path;
}

std::string DriveResolver::filePath(const PlacedName& placed) {
    try {
        if (placed.parts.empty()) {
            throw RunError(kPathFileAccessError, RaiseSite::NotAFile, "the name is a drive's root directory");
        }
        std::string dir = placed.root;
        for (std::size_t i = 0; i + 1 < placed.parts.size(); ++i) dir = findDirectory(dir, placed.parts[i]);
        return findFilePart(dir, placed.parts.back());
    } catch (const AliasUndecided& undecided) {
        throw RunError(kPathNotFound, RaiseSite::PathMissing,
                       "several directories may be the one DOSBox calls " + undecided.path);
    } catch (const RunError& error) {
        throw error.withHostPath(spelledPath(placed));
    }
}

DirectoryLookup DriveResolver::directory(const PlacedName& placed) {
    try {
        std::string dir = placed.root;
        for (const auto& part : placed.parts) dir = findDirectory(dir, part);
        return DirectoryLookup{DirectoryLookup::Found::Yes, dir, {}};
    } catch (const AliasUndecided&) {
        return DirectoryLookup{DirectoryLookup::Found::Unchecked, {}, {}};
    } catch (const RunError&) {
        return DirectoryLookup{};
    }
}

std::optional<std::string> DriveResolver::findFile(const std::string& hostDir, const std::string& name) {
    try {
        const std::string path = findFilePart(hostDir, paths_.systemSpelling(name));
        FileInfo info;
        if (files_.inspect(path, true, info) != FileFault::None || info.kind != FileKind::File) return std::nullopt;
        return path;
    } catch (const RunError&) {
        return std::nullopt;
    }
}

bool DriveResolver::directoryAt(const std::string& path) {
    FileInfo info;
    return files_.inspect(path, true, info) == FileFault::None && info.kind == FileKind::Directory;
}

// Whether an entry of dir is called part (in any case, as the system
// compares); true when dir cannot be read, and the system's word is taken.
bool DriveResolver::hasEntry(const std::string& dir, const std::string& part) {
    std::vector<std::string> names;
    if (files_.list(dir, names) != FileFault::None) return true;
    return std::any_of(names.begin(), names.end(), [&part](const std::string& n) { return sameIgnoringAsciiCase(n, part); });
}

// The entries of dir that match part ignoring case, in byte order.
std::vector<std::string> DriveResolver::caseMatches(const std::string& dir, const std::string& part) {
    std::vector<std::string> names;
    checkFileStep(FileStep::List, files_.list(dir, names));
    std::vector<std::string> matches;
    for (auto& entry : names) {
        if (sameIgnoringAsciiCase(entry, part)) matches.push_back(std::move(entry));
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

// The directory part below dir. A part that is missing or no directory is
// 76; a fault that keeps it from being seen is that fault's error.
std::string DriveResolver::findDirectory(const std::string& dir, const std::string& part) {
    if (const std::optional<std::string> twin = twinMatch(dir, part)) {
        const std::string path = files_.join(dir, *twin);
        if (directoryAt(path)) return path;
        throw RunError(kPathNotFound, RaiseSite::PathMissing, path + " is not a directory");
    }
    const std::string exact = files_.join(dir, part);
    const bool shortName = part.find('~') != std::string::npos;
    FileInfo info;
    const FileFault fault = files_.inspect(exact, true, info);
    if (fault == FileFault::None && (!shortName || !paths_.caseBlind() || hasEntry(dir, part))) {
        if (info.kind == FileKind::Directory) return exact;
        throw RunError(kPathNotFound, RaiseSite::PathMissing, exact + " is not a directory");
    }
    if (fault != FileFault::None && fault != FileFault::Missing) raiseFileFault(FileStep::Look, fault);
    if (!paths_.caseBlind()) {
        for (const auto& entry : caseMatches(dir, part)) {
            if (const std::string path = files_.join(dir, entry); directoryAt(path)) return path;
        }
    }
    if (const std::optional<std::string> alias = aliasMatch(dir, part)) {
        if (const std::string path = files_.join(dir, *alias); directoryAt(path)) return path;
    }
    throw RunError(kPathNotFound, RaiseSite::PathMissing, "no directory " + exact);
}

// The entry a short name such as QUEST-~1 stands for under DOSBox. Throws
// AliasUndecided when several entries may have it.
std::optional<std::string> DriveResolver::aliasMatch(const std::string& dir, const std::string& part) {
    if (part.find('~') == std::string::npos) return std::nullopt;
    std::vector<std::string> names;
    if (files_.list(dir, names) != FileFault::None) return std::nullopt;
    const AliasMatch match = dosboxAliasOf(part, names, naming_);
    if (match.found == AliasMatch::Found::Undecided) throw AliasUndecided{files_.join(dir, part)};
    if (match.found == AliasMatch::Found::One) return match.entry;
    return std::nullopt;
}

// The entry DOSBox calls part where entries that differ only in case are
// part's own (one of them is part in some case, or is the one DOSBox calls
// so): DOSBox tells them apart by the order it reads them in. A directory
// that cannot be listed is that fault's error, as DOSBox cannot read it
// either.
std::optional<std::string> DriveResolver::twinMatch(const std::string& dir, const std::string& part) {
    if (paths_.caseBlind()) return std::nullopt;
    bool mayHold = false;
    checkFileStep(FileStep::List, mayHoldCaseTwins(files_, dir, mayHold));
    if (!mayHold) return std::nullopt;
    std::vector<std::string> entries;
    checkFileStep(FileStep::List, files_.list(dir, entries));
    if (!anyCaseTwins(entries)) return std::nullopt;
    const auto twinned = [&entries](const std::string& entry) {
        return std::any_of(entries.begin(), entries.end(),
                           [&entry](const std::string& other) { return other != entry && sameIgnoringAsciiCase(other, entry); });
    };
    const std::vector<std::string> names = dosboxNamesInOrder(entries, naming_);
    const std::string wanted = upperAscii(part);
    std::optional<std::string> named;
    bool involved = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (names[i] == wanted) named = entries[i];
        if ((names[i] == wanted || sameIgnoringAsciiCase(entries[i], part)) && twinned(entries[i])) involved = true;
    }
    return involved ? named : std::nullopt;
}

// The file's path: on a system that finds names in any case, as spelled;
// else exactly as spelled when something stands there, else the first entry
// that matches ignoring case, else as spelled, for a new file.
std::string DriveResolver::findFilePart(const std::string& dir, const std::string& part) {
    const std::string exact = files_.join(dir, part);
    if (paths_.caseBlind()) return exact;
    if (const std::optional<std::string> twin = twinMatch(dir, part)) return files_.join(dir, *twin);
    FileInfo info;
    const FileFault fault = files_.inspect(exact, false, info);
    if (fault == FileFault::None) return exact;
    if (fault != FileFault::Missing) raiseFileFault(FileStep::Look, fault);
    const auto matches = caseMatches(dir, part);
    return matches.empty() ? exact : files_.join(dir, matches.front());
}

}  // namespace meridox
