#pragma once
// A small POSIX-like host in memory for the drive table's fuzz target: its
// directories, files, links, homes, current directory, DOSBox
// configurations and --drive options all read from the input.
//
// The input is text: a header of lines, then the files, each after a line
// "--- NAME". Header lines (others are ignored):
//
//   cwd PATH          the current directory (default /)
//   home ~USER PATH   USER's home; "~" alone is the one running the program
//   dir PATH          a directory (and every directory above it)
//   file PATH         a file
//   other PATH        something that is neither (a device, a socket)
//   link PATH TARGET  a link; it resolves to TARGET
//   drive X=DIR       a --drive option, read as the command line reads it
//   unreadable NAME   a configuration named that cannot be read
//   listed            the host lists directories (in its byte order), so
//                     that names are found as DOSBox names the entries
//   batch PATH        a file whose text is the "--- PATH" part: a batch file
//                     a configuration may call, no configuration itself
//
// The configurations are named in the order their lines come.
#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The command line and the drive table's headers (the table moves with the
// drive map's folder).
#include "host/CommandLine.h"
#include "drivemap/DriveTable.h"

namespace fuzzhost {

using meridox::HostDirectories;
using Kind = HostDirectories::Kind;
using DriveOptions = std::vector<std::pair<char, std::string>>;

constexpr std::size_t kMaxEntries = 64;
constexpr int kMaxLinkHops = 8;

inline std::vector<std::string> partsOf(std::string_view path) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

inline std::string joinedPath(const std::vector<std::string>& parts, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += "/" + parts[i];
    return path.empty() ? "/" : path;
}

// A small POSIX-like tree in memory.
class FakeHost : public HostDirectories {
public:
    std::string cwd = "/";
    std::map<std::string, std::optional<std::string>> homes;
    std::map<std::string, Kind> kinds;
    std::map<std::string, std::string> links;
    std::map<std::string, std::string> configs;
    std::set<std::string> unreadable;
    bool listed = false;

    std::string normal(const std::string& path) const {
        const std::vector<std::string> parts = partsOf(isAbsolute(path) ? path : cwd + "/" + path);
        return joinedPath(parts, parts.size());
    }
    void add(const std::string& path, Kind kind) {
        const std::vector<std::string> parts = partsOf(normal(path));
        for (std::size_t i = 0; i < parts.size(); ++i) kinds.emplace(joinedPath(parts, i), Kind::Directory);
        kinds[joinedPath(parts, parts.size())] = kind;
    }

    Probe probe(const std::string& path) override {
        const std::optional<std::string> at = resolved(normal(path));
        if (!at) return {};
        if (*at == "/") return Probe{Kind::Directory, "/"};
        const auto it = kinds.find(*at);
        if (it == kinds.end()) return {};
        return Probe{it->second, it->second == Kind::Directory || it->second == Kind::File ? *at : std::string()};
    }
    bool isAbsolute(const std::string& path) const override { return !path.empty() && path[0] == '/'; }
    std::string currentDirectory() override { return cwd; }
    std::optional<std::string> homeOf(const std::string& user) override {
        const auto it = homes.find(user);
        return it == homes.end() ? std::nullopt : it->second;
    }
    std::optional<std::vector<std::string>> listDirectory(const std::string& path) override {
        if (!listed) return std::nullopt;
        const Probe at = probe(path);
        if (at.kind != Kind::Directory) return std::nullopt;
        std::vector<std::string> names{".", ".."};
        for (const auto& [entry, kind] : kinds) {
            const std::size_t slash = entry.rfind('/');
            if (slash == std::string::npos || entry == at.resolved) continue;
            if ((slash == 0 ? std::string("/") : entry.substr(0, slash)) == at.resolved) names.push_back(entry.substr(slash + 1));
        }
        return names;
    }
    std::optional<std::string> readFile(const std::string& path, std::string& why) override {
        const auto it = configs.find(path);
        if (unreadable.count(path) != 0 || it == configs.end()) {
            why = "Permission denied";
            return std::nullopt;
        }
        return it->second;
    }

private:
    // The path with every link on it followed; nullopt for a loop.
    std::optional<std::string> resolved(std::string path) const {
        for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
            const std::vector<std::string> parts = partsOf(path);
            bool followed = false;
            for (std::size_t i = 1; i <= parts.size() && !followed; ++i) {
                const auto link = links.find(joinedPath(parts, i));
                if (link == links.end()) continue;
                std::string rest;
                for (std::size_t j = i; j < parts.size(); ++j) rest += "/" + parts[j];
                path = normal(link->second + rest);
                followed = true;
            }
            if (!followed) return path;
        }
        return std::nullopt;
    }
};

struct Setup {
    FakeHost host;
    std::vector<std::string> files;  // in the order named
    DriveOptions drives;
    std::set<std::string> batches;  // files that are no configurations
};

inline std::pair<std::string, std::string> wordAndRest(std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))};
}

inline void readHeaderLine(Setup& setup, std::string_view line) {
    const auto [word, rest] = wordAndRest(line);
    FakeHost& host = setup.host;
    if (word == "cwd" && !rest.empty()) host.cwd = host.normal(rest);
    if (word == "dir") host.add(rest, Kind::Directory);
    if (word == "file") host.add(rest, Kind::File);
    if (word == "other") host.add(rest, Kind::Other);
    if (word == "unreadable" && host.unreadable.insert(rest).second) setup.files.push_back(rest);
    if (word == "listed") host.listed = true;
    if (word == "batch" && host.isAbsolute(rest)) {
        host.add(rest, Kind::File);
        setup.batches.insert(host.normal(rest));
    }
    if (word == "link") {
        const auto [from, to] = wordAndRest(rest);
        if (host.normal(from) != "/") host.links[host.normal(from)] = to;
    }
    if (word == "home" && rest.starts_with("~")) {
        const auto [user, home] = wordAndRest(rest);
        host.homes[user.substr(1)] = home;
    }
    if (word == "drive") {
        try {
            const meridox::HostOptions options = meridox::parseCommandLine({"--drive", rest});
            setup.drives.insert(setup.drives.end(), options.drives.begin(), options.drives.end());
        } catch (const meridox::UsageError&) {
        }
    }
}

inline Setup setupOf(std::string_view text) {
    Setup setup;
    std::string* file = nullptr;
    std::size_t entries = 0;
    for (std::size_t start = 0; start < text.size() && entries < kMaxEntries;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("--- ")) {
            const std::string name(line.substr(4));
            if (setup.host.configs.count(name) != 0 || setup.host.unreadable.count(name) != 0) break;
            if (setup.batches.count(name) == 0) setup.files.push_back(name);
            file = &setup.host.configs[name];
            ++entries;
        } else if (file != nullptr) {
            *file += std::string(line) + "\n";
        } else {
            readHeaderLine(setup, line);
            ++entries;
        }
    }
    return setup;
}

}  // namespace fuzzhost
