// --dosbox-auto's files before the --dosbox ones, and the note that names
// a configuration DOSBox would read when no drive option was given.
#include "host/DosboxAuto.h"

#include <gtest/gtest.h>

#include <map>

namespace meridox {
namespace {

// A host whose whole file system is the files map, from full path to contents. A test fills the
// map before the call, and a path that is not a key does not exist, so the results do not depend
// on the machine's own disk.
struct FakeHome : HostDirectories {
    std::map<std::string, std::string> files;

    Probe probe(const std::string& path) override {
        // Only an exact key is found. Directories get the empty Probe as well, even /srv/bbs and
        // the mounted /dos/c.
        if (files.count(path) != 0) return Probe{Kind::File, path};
        return {};
    }
    bool isAbsolute(const std::string& path) const override { return !path.empty() && path[0] == '/'; }
    std::string currentDirectory() override { return "/srv/bbs"; }
    // The user name is ignored, so every user has the same home.
    std::optional<std::string> homeOf(const std::string&) override { return "/home/sysop"; }
    std::optional<std::string> readFile(const std::string& path, std::string& why) override {
        const auto it = files.find(path);
        if (it == files.end()) {
            // The reason is filled in only on failure; on success why is left as the caller had
            // it.
            why = "No such file or directory";
            return std::nullopt;
        }
        return it->second;
    }
};

// The same two directories that FakeHome reports, so the paths built from these folders match the
// keys the tests put in its map.
DosboxFolders folders() {
    DosboxFolders f;
    f.current = "/srv/bbs";
    f.home = "/home/sysop";
    return f;
}

// One file that mounts a drive and one whose [autoexec] section holds only a comment. Both have
// the section, so what separates them is whether it has a line to run.
const char* const kMounts = "[autoexec]\nmount c /dos/c\n";
const char* const kDefault = "[sdl]\nfullscreen=false\n[autoexec]\n# Lines in this section will be run at startup.\n";

TEST(DosboxAuto, TheFoundFilesComeBeforeTheGivenOnes) {
    FakeHome host;
    host.files = {{"/srv/bbs/dosbox.conf", kMounts}, {"/home/sysop/.config/dosbox/dosbox-staging.conf", kMounts}};
    HostOptions options;
    options.dosboxConfigs = {"extra.conf"};
    // Both configuration files exist at this point, yet without dosboxAuto they are left out.
    EXPECT_EQ(dosboxFilesFor(options, folders(), host), std::vector<std::string>{"extra.conf"}) << "not asked for";
    options.dosboxAuto = DosboxKind::Staging;
    // Staging's primary file comes first, then the one in the current directory, then the given
    // ones. extra.conf is not in the fake host and is still returned, as it was written.
    EXPECT_EQ(dosboxFilesFor(options, folders(), host),
              (std::vector<std::string>{"/home/sysop/.config/dosbox/dosbox-staging.conf", "/srv/bbs/dosbox.conf",
                                        "extra.conf"}));
    options.dosboxAuto = DosboxKind::Dosbox074;
    // What remains is Staging's file, which DOSBox 0.74 does not read. The given extra.conf is
    // still in the options and does not prevent the error.
    host.files.erase("/srv/bbs/dosbox.conf");
    try {
        dosboxFilesFor(options, folders(), host);
        ADD_FAILURE() << "nothing to read, accepted";
    } catch (const DriveMapError& error) {
        EXPECT_EQ(error.message,
                  "--dosbox-auto: DOSBox 0.74 started in /srv/bbs reads no configuration file (it looks for "
                  "/srv/bbs/dosbox.conf, /home/sysop/.dosbox/dosbox-0.74-3.conf)");
    }
}

TEST(DosboxAuto, NotesNameEachFileWithAutoexecLinesOnce) {
    // The expected notes run in the order 0.74, DOSBox-X, Staging, and a file that several of them
    // read is named under the first. In the last row the plain [autoexec] holds only a comment, so
    // the note can come only from the lines behind the #DOSBOX-X: prefix.
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> notes;
    } cases[] = {
        {"none", {}, {}},
        {"the local file, read by all three, named once",
         {{"/srv/bbs/dosbox.conf", kMounts}},
         {"meridox: note: no drive was mapped, but DOSBox 0.74 started here reads /srv/bbs/dosbox.conf: meridox "
          "--dosbox-auto reads the drives it mounts\n"}},
        {"a default file mounts nothing", {{"/home/sysop/.dosbox/dosbox-0.74-3.conf", kDefault}}, {}},
        {"DOSBox-X's own name, and Staging's primary file",
         {{"/srv/bbs/dosbox-x.conf", kMounts}, {"/home/sysop/.config/dosbox/dosbox-staging.conf", kMounts}},
         {"meridox: note: no drive was mapped, but DOSBox-X started here reads /srv/bbs/dosbox-x.conf: meridox "
          "--dosbox-auto=x reads the drives it mounts\n",
          "meridox: note: no drive was mapped, but DOSBox Staging started here reads "
          "/home/sysop/.config/dosbox/dosbox-staging.conf: meridox --dosbox-auto=staging reads the drives it mounts\n"}},
        {"DOSBox-X's file read as DOSBox-X reads it: its #DOSBOX-X: lines are lines",
         {{"/srv/bbs/dosbox-x.conf", "#DOSBOX-X:[autoexec]\n#DOSBOX-X:mount c /dos/c\n[autoexec]\n# none\n"}},
         {"meridox: note: no drive was mapped, but DOSBox-X started here reads /srv/bbs/dosbox-x.conf: meridox "
          "--dosbox-auto=x reads the drives it mounts\n"}},
    };
    for (const auto& c : cases) {
        FakeHome host;
        host.files = c.files;
        // Whole lists are compared, so a missing, extra or reordered note fails as well as a wrong
        // one.
        EXPECT_EQ(dosboxAutoNotes(folders(), host), c.notes) << c.what;
    }
}

TEST(DosboxAuto, AnyDriveOptionIsAMap) {
    EXPECT_TRUE(noDriveOptions(parseCommandLine({"-q"})));
    // The type is spelled out because a range-for cannot deduce one from nested braces.
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"--drive", "C=/x"}, {"--dosbox", "a.conf"}, {"--dosbox-auto"}}) {
        EXPECT_FALSE(noDriveOptions(parseCommandLine(args))) << args[0];
    }
}

// The files are read as --dosbox-kind or --dosbox-auto names (the command
// line refuses the two naming different ones); without either, as the first
// file's header says.
TEST(DosboxAuto, TheFilesAreReadAsEitherOptionNames) {
    // The last two rows give both options in opposite orders. "--dosbox-auto" with
    // "--dosbox-kind=0.74" passes the parser because the bare option already means 0.74; a
    // differing pair would throw before dosboxKindFor is called.
    const struct {
        std::vector<std::string_view> args;
        std::optional<DosboxKind> kind;
    } cases[] = {
        {{"-q"}, std::nullopt},
        {{"--dosbox-auto=x"}, DosboxKind::DosboxX},
        {{"--dosbox-kind", "staging", "--dosbox", "a.conf"}, DosboxKind::Staging},
        {{"--dosbox-kind=x", "--dosbox-auto=x"}, DosboxKind::DosboxX},
        {{"--dosbox-auto", "--dosbox-kind=0.74"}, DosboxKind::Dosbox074},
    };
    for (const auto& c : cases) EXPECT_EQ(dosboxKindFor(parseCommandLine(c.args)), c.kind) << c.args[0];
}

}  // namespace
}  // namespace meridox
