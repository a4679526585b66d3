// Which configuration files each DOSBox reads when started in a directory:
// a table of the files there are and what each DOSBox reads of them.
#include "drivemap/DosboxSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace meridox {
namespace {

// Checks searchDosboxConfigs against a host that exists only in memory. A test fills a FakeFiles
// with path strings, describes the surroundings in a DosboxFolders, runs the search for one
// DosboxKind and compares the resulting paths, joined by listed(), with an expected string. The
// fake finds paths by exact string match, so a path in a table has to be spelled just as the
// search builds it, separators and case included. A directory exists only when it is put in dirs;
// a file below it does not create it.
struct FakeFiles : HostDirectories {
    std::set<std::string> files;
    std::set<std::string> dirs;
    // An entry here needs no matching one in files: probe() reports the name as a file by itself.
    std::map<std::string, std::string> links;  // a name and the file it is

    // Links are asked first, so a name in both links and files takes the identity of its target.
    // The second member of the Probe is that identity: the path itself for a plain file or
    // directory, the target for a link. Two names with equal identities are thus one file. A name
    // in none of the three sets gets a default Probe.
    Probe probe(const std::string& path) override {
        if (const auto link = links.find(path); link != links.end()) return Probe{Kind::File, link->second};
        if (files.count(path) != 0) return Probe{Kind::File, path};
        if (dirs.count(path) != 0) return Probe{Kind::Directory, path};
        return {};
    }
    // Only a leading slash counts, so "/xdg" is absolute while "cfg" and a path with a drive
    // letter are not. The empty test has to come before path[0] is looked at.
    bool isAbsolute(const std::string& path) const override { return !path.empty() && path[0] == '/'; }
    std::string currentDirectory() override { return "/srv/bbs"; }
    std::optional<std::string> homeOf(const std::string&) override { return "/home/sysop"; }
    // Fails for every path and sets the reason, since these tests compare names and need no file
    // contents.
    std::optional<std::string> readFile(const std::string&, std::string& why) override {
        why = "not here";
        return std::nullopt;
    }
};

// Fields not set here keep their defaults. Callers get their own copy and change it for their
// case, such as setting xdgConfigHome or resetting home.
DosboxFolders posixFolders() {
    DosboxFolders folders;
    folders.current = "/srv/bbs";
    folders.home = "/home/sysop";
    return folders;
}

// An empty list gives "", which is how a table row says that nothing is read. Order is kept, so
// comparing the text also checks which file comes first. The paths used here contain no blanks, so
// the joined text stays unambiguous.
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    // The parentheses are needed because + binds tighter than ?:, and without them the name would
    // be added to the blank only.
    for (const auto& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

TEST(DosboxSearch, WhatEachDosboxReadsOfTheFilesThereAre) {
    const DosboxKind d074 = DosboxKind::Dosbox074, x = DosboxKind::DosboxX, staging = DosboxKind::Staging;
    const struct {
        const char* what;
        DosboxKind kind;
        std::set<std::string> files;
        std::set<std::string> dirs;
        const char* xdgConfig;
        const char* reads;
    } cases[] = {
        {"0.74: the local file", d074, {"/srv/bbs/dosbox.conf", "/home/sysop/.dosbox/dosbox-0.74-3.conf"}, {}, nullptr,
         "/srv/bbs/dosbox.conf"},
        {"0.74: the user file when there is no local one", d074, {"/home/sysop/.dosbox/dosbox-0.74-3.conf"}, {},
         nullptr, "/home/sysop/.dosbox/dosbox-0.74-3.conf"},
        {"0.74: another version's user file is not read", d074, {"/home/sysop/.dosbox/dosbox-0.74.conf"}, {},
         nullptr, ""},
        {"0.74: no XDG folder", d074, {"/xdg/dosbox/dosbox-0.74-3.conf"}, {}, "/xdg", ""},
        {"0.74: a local dosbox-x.conf is not its name", d074, {"/srv/bbs/dosbox-x.conf"}, {}, nullptr, ""},
        {"X: dosbox-x.conf before dosbox.conf, one file only", x, {"/srv/bbs/dosbox-x.conf", "/srv/bbs/dosbox.conf"},
         {}, nullptr, "/srv/bbs/dosbox-x.conf"},
        {"X: the local dosbox.conf before the user folder", x,
         {"/srv/bbs/dosbox.conf", "/home/sysop/.config/dosbox-x/dosbox-x.conf"}, {}, nullptr, "/srv/bbs/dosbox.conf"},
        {"X: the user folder's plain names before its versioned one", x,
         {"/home/sysop/.config/dosbox-x/dosbox.conf", "/home/sysop/.config/dosbox-x/dosbox-x-2026.08.02.conf"}, {},
         nullptr, "/home/sysop/.config/dosbox-x/dosbox.conf"},
        {"X: the versioned user file", x, {"/home/sysop/.config/dosbox-x/dosbox-x-2026.08.02.conf"}, {}, nullptr,
         "/home/sysop/.config/dosbox-x/dosbox-x-2026.08.02.conf"},
        {"X: an absolute XDG_CONFIG_HOME", x, {"/xdg/dosbox-x/dosbox-x.conf", "/home/sysop/.config/dosbox-x/dosbox-x.conf"},
         {}, "/xdg", "/xdg/dosbox-x/dosbox-x.conf"},
        {"X: a relative XDG_CONFIG_HOME is passed over", x,
         {"cfg/dosbox-x/dosbox-x.conf", "/home/sysop/.config/dosbox-x/dosbox-x.conf"}, {}, "cfg",
         "/home/sysop/.config/dosbox-x/dosbox-x.conf"},
        {"X: the resource folder before the user folder", x,
         {"/usr/share/dosbox-x/dosbox-x.conf", "/home/sysop/.config/dosbox-x/dosbox-x.conf"}, {"/usr/share/dosbox-x"},
         nullptr, "/usr/share/dosbox-x/dosbox-x.conf"},
        {"X: the first resource folder there is, even without the file", x,
         {"/usr/share/dosbox-x/dosbox-x.conf", "/home/sysop/.config/dosbox-x/dosbox.conf"},
         {"/usr/local/share/dosbox-x", "/usr/share/dosbox-x"}, nullptr, "/home/sysop/.config/dosbox-x/dosbox.conf"},
        {"Staging: the primary file, then the local one over it", staging,
         {"/home/sysop/.config/dosbox/dosbox-staging.conf", "/srv/bbs/dosbox.conf"}, {}, nullptr,
         "/home/sysop/.config/dosbox/dosbox-staging.conf /srv/bbs/dosbox.conf"},
        {"Staging: the local one alone", staging, {"/srv/bbs/dosbox.conf"}, {}, nullptr, "/srv/bbs/dosbox.conf"},
        {"Staging: a relative XDG_CONFIG_HOME is taken from the current directory", staging,
         {"/srv/bbs/cfg/dosbox/dosbox-staging.conf"}, {}, "cfg", "/srv/bbs/cfg/dosbox/dosbox-staging.conf"},
        {"Staging: ~/.dosbox when the XDG folder's name is a file", staging,
         {"/home/sysop/.config/dosbox", "/home/sysop/.dosbox/dosbox-staging.conf"}, {}, nullptr,
         "/home/sysop/.dosbox/dosbox-staging.conf"},
        {"Staging: ~/.dosbox is not looked in otherwise", staging, {"/home/sysop/.dosbox/dosbox-staging.conf"}, {},
         nullptr, ""},
        {"Staging: a local dosbox-x.conf is not its name", staging, {"/srv/bbs/dosbox-x.conf"}, {}, nullptr, ""},
    };
    // Host and folders are built anew for each row, so no file or setting carries over to the
    // next.
    for (const auto& c : cases) {
        FakeFiles host;
        host.files = c.files;
        host.dirs = c.dirs;
        DosboxFolders folders = posixFolders();
        // A null pointer means the variable is not set, and it must not reach the assignment, as a
        // string cannot be made from null.
        if (c.xdgConfig != nullptr) folders.xdgConfigHome = c.xdgConfig;
        EXPECT_EQ(listed(searchDosboxConfigs(c.kind, folders, host).read), c.reads) << c.what;
    }
}

TEST(DosboxSearch, WindowsFoldersAndSeparators) {
    DosboxFolders folders;
    folders.windows = true;
    // The closing backslash is deliberate: the expected local file is D:\BBS\dosbox.conf with a
    // single separator, and a doubled one would miss the exact match in the fake.
    folders.current = "D:\\BBS\\";
    folders.localAppData = "C:\\Users\\sysop\\AppData\\Local";
    const struct {
        DosboxKind kind;
        std::set<std::string> files;
        const char* reads;
    } cases[] = {
        {DosboxKind::Dosbox074, {"C:\\Users\\sysop\\AppData\\Local\\DOSBox\\dosbox-0.74-3.conf"},
         "C:\\Users\\sysop\\AppData\\Local\\DOSBox\\dosbox-0.74-3.conf"},
        {DosboxKind::Dosbox074, {"D:\\BBS\\dosbox.conf"}, "D:\\BBS\\dosbox.conf"},
        {DosboxKind::DosboxX, {"C:\\Users\\sysop\\AppData\\Local\\DOSBox-X\\dosbox-x-2026.08.02.conf"},
         "C:\\Users\\sysop\\AppData\\Local\\DOSBox-X\\dosbox-x-2026.08.02.conf"},
        {DosboxKind::Staging, {"C:\\Users\\sysop\\AppData\\Local\\DOSBox\\dosbox-staging.conf", "D:\\BBS\\dosbox.conf"},
         "C:\\Users\\sysop\\AppData\\Local\\DOSBox\\dosbox-staging.conf D:\\BBS\\dosbox.conf"},
    };
    // The folders are shared by the rows and only the host is new. Two rows have the same kind and
    // so the same label; the paths in the failure text tell them apart.
    for (const auto& c : cases) {
        FakeFiles host;
        host.files = c.files;
        EXPECT_EQ(listed(searchDosboxConfigs(c.kind, folders, host).read), c.reads) << dosboxKindName(c.kind);
    }
}

// The host is empty, so lookedAt must hold names that were tried and not found, while read stays
// empty.
TEST(DosboxSearch, EveryNameLookedAtIsListedInOrder) {
    FakeFiles host;
    const DosboxSearch search = searchDosboxConfigs(DosboxKind::Dosbox074, posixFolders(), host);
    EXPECT_EQ(listed(search.lookedAt), "/srv/bbs/dosbox.conf /home/sysop/.dosbox/dosbox-0.74-3.conf");
    EXPECT_TRUE(search.read.empty());
    DosboxFolders homeless = posixFolders();
    // With neither a home nor xdgConfigHome there is nothing to build a user path from, so only
    // the local name remains.
    homeless.home.reset();
    EXPECT_EQ(listed(searchDosboxConfigs(DosboxKind::Staging, homeless, host).lookedAt), "/srv/bbs/dosbox.conf")
        << "no home, no user file";
}

TEST(DosboxSearch, StagingReadsAFileOnceUnderTwoNames) {
    FakeFiles host;
    host.files = {"/home/sysop/.config/dosbox/dosbox-staging.conf"};
    // The local name is made a second name of the primary file. Staging meets the primary file
    // first, and the local name then has the same identity, so it is not listed again.
    host.links = {{"/srv/bbs/dosbox.conf", "/home/sysop/.config/dosbox/dosbox-staging.conf"}};
    EXPECT_EQ(listed(searchDosboxConfigs(DosboxKind::Staging, posixFolders(), host).read),
              "/home/sysop/.config/dosbox/dosbox-staging.conf");
    // With the same host, 0.74 stops at the local name, and the result shows the name that was
    // looked up, not the target of the link.
    EXPECT_EQ(listed(searchDosboxConfigs(DosboxKind::Dosbox074, posixFolders(), host).read), "/srv/bbs/dosbox.conf");
}

}  // namespace
}  // namespace meridox
