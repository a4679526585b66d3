/*
 * Works out which configuration files a DOSBox would read by probing candidate names through the
 * host. searchDosboxConfigs picks a search by kind; that search builds an ordered list of names
 * and passes it to firstFile or everyFile, which fill the two lists of the result. An empty
 * optional in the list stands for a folder the host does not have, and is skipped without being
 * noted. The order of a list is the order of precedence, so moving a name changes the answer.
 */
#include "drivemap/DosboxSearch.h"

#include <algorithm>

namespace meridox {
namespace {

// The version in the name of the user file DOSBox-X makes on its first start.
constexpr const char* kDosboxXVersion = "2026.08.02";

std::string joined(const DosboxFolders& folders, const std::string& dir, const std::string& name) {
    const char separator = folders.windows ? '\\' : '/';
    // An empty directory yields the bare name, which stays relative, where adding a separator
    // would point it at the root.
    if (dir.empty()) return name;
    const char last = dir.back();
    // A "/" at the end counts on Windows too: "C:/" and "a.conf" give "C:/a.conf", while
    // "C:\Games" gives "C:\Games\a.conf". Elsewhere a final backslash is part of a folder's name,
    // and "/" is still added.
    if (last == separator || last == '/') return dir + name;
    return dir + separator + name;
}

// A folder under $HOME, or none when there is no home to go by.
std::optional<std::string> underHome(const DosboxFolders& folders, const std::string& path) {
    if (!folders.home) return std::nullopt;
    return joined(folders, *folders.home, path);
}

bool isKind(HostDirectories& host, const std::string& path, HostDirectories::Kind kind) {
    return host.probe(path).kind == kind;
}

// Looks at the names in order; the first that is a file is read.
void firstFile(const std::vector<std::optional<std::string>>& names, HostDirectories& host, DosboxSearch& search) {
    for (const auto& name : names) {
        if (!name) continue;
        // Noted before the probe, so lookedAt ends with the file that is read, and names after it
        // do not appear.
        search.lookedAt.push_back(*name);
        if (isKind(host, *name, HostDirectories::Kind::File)) {
            search.read.push_back(*name);
            return;
        }
    }
}

// Every name that is a file is read, in order; a file already read under
// another name (a link) is not read again.
void everyFile(const std::vector<std::optional<std::string>>& names, HostDirectories& host, DosboxSearch& search) {
    std::vector<std::string> resolved;
    for (const auto& name : names) {
        if (!name) continue;
        search.lookedAt.push_back(*name);
        const HostDirectories::Probe found = host.probe(*name);
        if (found.kind != HostDirectories::Kind::File) continue;
        // Compares resolved paths, not names: when ./dosbox.conf is a link to the primary file,
        // both names are in lookedAt but only the first is in read.
        if (std::find(resolved.begin(), resolved.end(), found.resolved) != resolved.end()) continue;
        resolved.push_back(found.resolved);
        search.read.push_back(*name);
    }
}

std::optional<std::string> localAppData(const DosboxFolders& folders, const std::string& path) {
    if (!folders.localAppData) return std::nullopt;
    return joined(folders, *folders.localAppData, path);
}

DosboxSearch search074(const DosboxFolders& folders, HostDirectories& host) {
    DosboxSearch search;
    const std::optional<std::string> user = folders.windows ? localAppData(folders, "DOSBox\\dosbox-0.74-3.conf")
                                                            : underHome(folders, ".dosbox/dosbox-0.74-3.conf");
    firstFile({joined(folders, folders.current, "dosbox.conf"), user}, host, search);
    return search;
}

// DOSBox-X takes $XDG_CONFIG_HOME and $XDG_DATA_HOME only when absolute.
std::optional<std::string> xdgOrHome(const DosboxFolders& folders, const std::optional<std::string>& xdg,
                                     const std::string& fallback) {
    if (xdg && !xdg->empty() && (*xdg)[0] == '/') return *xdg;
    return underHome(folders, fallback);
}

// The first of its resource folders that is there.
std::optional<std::string> dosboxXResources(const DosboxFolders& folders, HostDirectories& host) {
    const std::optional<std::string> data = xdgOrHome(folders, folders.xdgDataHome, ".local/share");
    const std::vector<std::optional<std::string>> dirs =
        folders.windows ? std::vector<std::optional<std::string>>{"C:\\DOSBox-X"}
                        : std::vector<std::optional<std::string>>{
                              data ? std::optional(joined(folders, *data, "dosbox-x")) : std::nullopt,
                              "/usr/local/share/dosbox-x",
                              "/usr/share/dosbox-x",
                          };
    // The folder alone decides, not what it holds: an existing ~/.local/share/dosbox-x without a
    // dosbox-x.conf still keeps /usr/share/dosbox-x from being tried. These probes are not noted
    // in lookedAt.
    for (const auto& dir : dirs) {
        if (dir && isKind(host, *dir, HostDirectories::Kind::Directory)) return dir;
    }
    return std::nullopt;
}

DosboxSearch searchX(const DosboxFolders& folders, HostDirectories& host) {
    std::optional<std::string> user;
    if (folders.windows) {
        user = localAppData(folders, "DOSBox-X");
    } else if (const auto config = xdgOrHome(folders, folders.xdgConfigHome, ".config")) {
        user = joined(folders, *config, "dosbox-x");
    }
    // Without a user folder this gives an empty optional, so firstFile passes over all three user
    // names.
    const auto inUser = [&](const std::string& name) {
        return user ? std::optional(joined(folders, *user, name)) : std::nullopt;
    };
    const std::optional<std::string> resources = dosboxXResources(folders, host);
    DosboxSearch search;
    // One hit ends the search: a ./dosbox.conf hides the resource folder's file and all the user
    // files, even those called dosbox-x.conf.
    firstFile({joined(folders, folders.current, "dosbox-x.conf"), joined(folders, folders.current, "dosbox.conf"),
               resources ? std::optional(joined(folders, *resources, "dosbox-x.conf")) : std::nullopt,
               inUser("dosbox-x.conf"), inUser("dosbox.conf"),
               inUser(std::string("dosbox-x-") + kDosboxXVersion + ".conf")},
              host, search);
    return search;
}

// Staging's folder for its primary configuration: it makes the XDG folder
// when it is missing, and goes back to ~/.dosbox when the name is taken.
std::optional<std::string> stagingFolder(const DosboxFolders& folders, HostDirectories& host) {
    if (folders.windows) return localAppData(folders, "DOSBox");
    std::optional<std::string> config = folders.xdgConfigHome;
    // Only the "~" is replaced, so "~/cfg" with home /home/u becomes /home/u/cfg. This has to come
    // before the check for a relative path, which would otherwise put the value below the current
    // directory.
    if (config && config->starts_with("~") && folders.home) config = *folders.home + config->substr(1);
    if (!config) config = underHome(folders, ".config");
    if (!config) return std::nullopt;
    // A relative one is taken from the directory it is started in.
    if (!host.isAbsolute(*config)) config = joined(folders, folders.current, *config);
    const std::string dir = joined(folders, *config, "dosbox");
    const HostDirectories::Kind kind = host.probe(dir).kind;
    // A missing folder is a valid answer, since the file in it is then simply not found; the
    // search itself creates nothing.
    if (kind == HostDirectories::Kind::Missing || kind == HostDirectories::Kind::Directory) return dir;
    // With $XDG_CONFIG_HOME set but no home this is empty, and only ./dosbox.conf is left to look
    // at.
    return underHome(folders, ".dosbox");
}

DosboxSearch searchStaging(const DosboxFolders& folders, HostDirectories& host) {
    const std::optional<std::string> dir = stagingFolder(folders, host);
    DosboxSearch search;
    // The primary file comes first because the later one is read over it; when both are one file,
    // it is kept under the primary's name.
    everyFile({dir ? std::optional(joined(folders, *dir, "dosbox-staging.conf")) : std::nullopt,
               joined(folders, folders.current, "dosbox.conf")},
              host, search);
    return search;
}

}  // namespace

std::string dosboxKindName(DosboxKind kind) {
    // There is no default case, so that a compiler which checks enum switches can point out a kind
    // added later; the return below serves values outside the enum.
    switch (kind) {
        case DosboxKind::Dosbox074: return "DOSBox 0.74";
        case DosboxKind::DosboxX: return "DOSBox-X";
        case DosboxKind::Staging: return "DOSBox Staging";
    }
    return "DOSBox";
}

std::string dosboxKindValue(DosboxKind kind) {
    switch (kind) {
        case DosboxKind::Dosbox074: return "0.74";
        case DosboxKind::DosboxX: return "x";
        case DosboxKind::Staging: return "staging";
    }
    return "0.74";
}

DosboxSearch searchDosboxConfigs(DosboxKind kind, const DosboxFolders& folders, HostDirectories& host) {
    switch (kind) {
        case DosboxKind::Dosbox074: return search074(folders, host);
        case DosboxKind::DosboxX: return searchX(folders, host);
        case DosboxKind::Staging: return searchStaging(folders, host);
    }
    // Both lists are empty here, unlike any real search, which notes at least the current
    // directory's dosbox.conf or dosbox-x.conf in lookedAt.
    return {};
}

}  // namespace meridox
