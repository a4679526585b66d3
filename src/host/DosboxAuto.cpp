/*
 * Works out which DOSBox configuration files a run reads, and what to tell a user who mapped no
 * drives although DOSBox has some configured. Both jobs use the same search over the given
 * folders: one runs it for the kind asked for and puts the result ahead of the files named by
 * hand, the other tries all three kinds and suggests the option that would read each useful file.
 */
#include "host/DosboxAuto.h"

#include <algorithm>
#include <utility>

#include "drivemap/DosboxConfig.h"
#include "host/NoteText.h"

namespace meridox {
namespace {

// "A, B, C": the names as a search lists them.
std::string commaListed(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string optionFor(DosboxKind kind) {
    return kind == DosboxKind::Dosbox074 ? "--dosbox-auto" : "--dosbox-auto=" + dosboxKindValue(kind);
}

// A default configuration, as every DOSBox writes one on its first start,
// has an [autoexec] of comments alone: it mounts nothing.
bool hasAutoexecLines(const std::string& name, DosboxKind kind, HostDirectories& host) {
    std::string why;
    std::optional<std::string> text = host.readFile(name, why);
    // A file that cannot be read counts as having no lines; the reason in why is dropped, since
    // this only decides whether to give a hint.
    if (!text) return false;
    // Moved in, not listed in braces: a list's elements are copied.
    std::vector<DosboxFile> files;
    files.push_back(DosboxFile{name, std::move(*text)});
    return !autoexecLines(files, dosboxDialect(kind)).empty();
}

}  // namespace

std::optional<DosboxKind> dosboxKindFor(const HostOptions& options) {
    // An explicit --dosbox-kind comes first; with neither option given the result is nullopt.
    return options.dosboxKind ? options.dosboxKind : options.dosboxAuto;
}

bool noDriveOptions(const HostOptions& options) {
    return options.drives.empty() && options.dosboxConfigs.empty() && !options.dosboxAuto;
}

std::vector<std::string> dosboxFilesFor(const HostOptions& options, const DosboxFolders& folders,
                                        HostDirectories& host) {
    // Without --dosbox-auto no search is made, and the list may be empty.
    if (!options.dosboxAuto) return options.dosboxConfigs;
    const DosboxSearch search = searchDosboxConfigs(*options.dosboxAuto, folders, host);
    if (search.read.empty()) {
        throw DriveMapError{optionFor(*options.dosboxAuto) + ": " + dosboxKindName(*options.dosboxAuto) +
                            " started in " + folders.current + " reads no configuration file (it looks for " +
                            commaListed(search.lookedAt) + ")"};
    }
    std::vector<std::string> files = search.read;
    files.insert(files.end(), options.dosboxConfigs.begin(), options.dosboxConfigs.end());
    return files;
}

std::vector<std::string> dosboxAutoNotes(const DosboxFolders& folders, HostDirectories& host) {
    std::vector<std::string> notes;
    std::vector<std::string> named;
    for (const DosboxKind kind : {DosboxKind::Dosbox074, DosboxKind::DosboxX, DosboxKind::Staging}) {
        for (const std::string& file : searchDosboxConfigs(kind, folders, host).read) {
            // Several kinds may read the same file; it is credited to the first in the order
            // above.
            if (std::find(named.begin(), named.end(), file) != named.end()) continue;
            // Recorded before its lines are examined, so a file without any is not read again for
            // a later kind.
            named.push_back(file);
            if (!hasAutoexecLines(file, kind, host)) continue;
            notes.push_back(noteLine("no drive was mapped, but " + dosboxKindName(kind) + " started here reads " + file +
                                     ": meridox " + optionFor(kind) + " reads the drives it mounts"));
        }
    }
    return notes;
}

}  // namespace meridox
