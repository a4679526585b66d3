// The drive map: DOSBox mount lines, mount directories, where a host path
// lies among the drives, and names resolved on mapped drives from where the
// program was started.
#include "posix/DriveMap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "dos/RunError.h"
#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#include "support/ScratchDir.h"

namespace meridox {
namespace {

using test::ScratchDir;

// The three fields of a parsed mount that these tests compare; the defaulted operator== lets whole
// vectors be checked at once.
struct Mount {
    char letter;
    std::string dir;
    int line;
    bool operator==(const Mount&) const = default;
};
std::vector<Mount> mountsOf(std::string_view config) {
    std::vector<Mount> out;
    for (const auto& m : dosboxMounts(config)) out.push_back(Mount{m.letter, m.dir, m.lineNumber});
    return out;
}

TEST(DosboxMounts, TheMountLinesOfTheAutoexecSection) {
    const struct {
        const char* what;
        std::string config;
        std::vector<Mount> mounts;
    } cases[] = {
        {"plain", "[autoexec]\nmount c ~/dos/c\n", {{'C', "~/dos/c", 2}}},
        {"upper case, quoted with a blank, options after",
         "[AutoExec]\nMOUNT D \"/srv/my bbs\" -t dir\n", {{'D', "/srv/my bbs", 2}}},
        {"blanks, tabs and CR LF", "[autoexec]\r\n  \tmount\te   rel/dir  \r\n", {{'E', "rel/dir", 2}}},
        {"only in [autoexec]", "[sdl]\nmount c /a\n[autoexec]\nmount d /b\n[dos]\nmount e /c\n", {{'D', "/b", 4}}},
        {"not mount X DIR", "[autoexec]\nmount\nmount c\nmount -u c\nmount cd /x\nmount 1 /x\nmounted c /x\n"
                            "imgmount d /x.iso\nc:\n", {}},
        {"several, in order", "[autoexec]\nmount c /a\n@echo off\nmount d \"/b c\"\nmount c /z\n",
         {{'C', "/a", 2}, {'D', "/b c", 4}, {'C', "/z", 5}}},
        {"unclosed quote takes the rest", "[autoexec]\nmount c \"/a b\n", {{'C', "/a b", 2}}},
        {"no section", "mount c /a\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(mountsOf(c.config), c.mounts) << c.what;
}

TEST(DosboxMounts, MountDirectoriesAsHostPaths) {
    // The arguments are the directory as written, the directory a relative one starts from, and
    // the home directory.
    EXPECT_EQ(mountDirectory("~", "/etc", "/home/sysop"), "/home/sysop");
    EXPECT_EQ(mountDirectory("~/dos/c", "/etc", "/home/sysop"), "/home/sysop/dos/c");
    EXPECT_EQ(mountDirectory("/srv/bbs", "/etc", "/home/sysop"), "/srv/bbs");
    EXPECT_EQ(mountDirectory("dos/c", "/home/sysop/.dosbox", "/home/sysop"), "/home/sysop/.dosbox/dos/c");
    // A base of "/" already ends in a separator, so joining must not add a second one and give
    // "//c".
    EXPECT_EQ(mountDirectory("c", "/", "/root"), "/c");
    EXPECT_EQ(mountDirectory("~other/c", "/etc", "/home/sysop"), "/etc/~other/c") << "only ~ and ~/ are home";
}

TEST(DrivePlace, TheDeepestDriveHoldingThePath) {
    // D lies inside C, and F's directory merely begins with the same characters as C's. A prefix
    // therefore counts only where a path part ends: /dos/c/games/qx is under both C and D and goes
    // to the deeper D with qx left over, while /dos/cx is on no drive.
    const DriveMap drives{{'C', "/dos/c"}, {'D', "/dos/c/games"}, {'E', "/srv"}, {'F', "/dos/cd"}};
    const struct {
        const char* path;
        // Zero stands for a path on no drive, and the parts are then empty.
        char letter;
        std::vector<std::string> parts;
    } cases[] = {
        {"/dos/c", 'C', {}},
        {"/dos/c/WC/SUB", 'C', {"WC", "SUB"}},
        {"/dos/c/games", 'D', {}},
        {"/dos/c/games/qx", 'D', {"qx"}},
        {"/dos/cd/x", 'F', {"x"}},
        {"/dos/cx", 0, {}},
        {"/dos", 0, {}},
        {"/home/sysop", 0, {}},
    };
    for (const auto& c : cases) {
        const DrivePlace place = drivePlaceOf(drives, c.path);
        EXPECT_EQ(place.letter, c.letter) << c.path;
        EXPECT_EQ(place.parts, c.parts) << c.path;
    }
    // The root directory is the one drive directory that ends in a separator itself, so the path's
    // first part follows it directly.
    EXPECT_EQ(drivePlaceOf(DriveMap{{'C', "/"}}, "/home/x").parts, (std::vector<std::string>{"home", "x"}));
}

TEST(DriveMapFor, DriveOptionsOverTheConfigurationsLetters) {
    ScratchDir dir;
    ASSERT_EQ(::mkdir((dir / "c").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "d one").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "e").c_str(), 0755), 0);
    // The quotes keep the blank in "d one" from ending the directory name. The temporary stream
    // closes at the end of the statement, so the text is on the disk before the configuration is
    // read.
    std::ofstream(dir / "dosbox.conf") << "[autoexec]\nmount c c\nmount d \"" << (dir / "d one") << "\"\n";
    HostOptions options;
    options.dosboxConfig = dir / "dosbox.conf";
    // C is given twice, here and in the configuration: the option's directory must win, while D,
    // given only in the configuration, must survive.
    options.drives = {{'C', dir / "e"}};
    const DriveMap drives = driveMapFor(options);
    EXPECT_EQ(drives, (DriveMap{{'C', dir / "e"}, {'D', dir / "d one"}}));

    options.drives = {{'E', dir / "nothing"}};
    EXPECT_THROW(driveMapFor(options), UsageError);
    // Without options left, the error expected next can come only from the configuration.
    options.drives.clear();
    ScratchDir::write(dir / "file", "x");
    std::ofstream(dir / "dosbox.conf") << "[autoexec]\nmount c file\n";
    try {
        driveMapFor(options);
        ADD_FAILURE() << "a file mounted as a drive";
    } catch (const UsageError& error) {
        EXPECT_NE(error.message.find("dosbox.conf:2: mount C"), std::string::npos) << error.message;
    }
}

// Names on mapped drives, resolved from a current directory: C: is dir/c
// with WC/SUB below it, D: is dir/d, and dir/out lies on no drive.
class MappedNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        // mkdir makes one level at a time, so each parent stands before its children.
        for (const char* sub : {"c", "c/WC", "c/WC/SUB", "d", "d/WC", "out"}) {
            ASSERT_EQ(::mkdir((dir / sub).c_str(), 0755), 0) << sub;
        }
        ASSERT_NE(::getcwd(home.data(), home.size()), nullptr);
    }
    // landing() and some tests move the whole process to another directory; this takes it back so
    // that the next test starts where this one did.
    void TearDown() override { ASSERT_EQ(::chdir(home.c_str()), 0); }

    // Where the name lands from the current directory (a host path), or the
    // error number.
    std::string landing(const std::string& cwd, const std::string& name, DriveMap drives = {}) {
        // An empty map selects the usual two drives, so this helper cannot be used to test a host
        // without drives.
        if (drives.empty()) drives = {{'C', dir / "c"}, {'D', dir / "d"}};
        EXPECT_EQ(::chdir(cwd.c_str()), 0) << cwd;
        PosixFileSystem fileSystem;
        PosixFileHost files(fileSystem, drives);
        try {
            const HostFile file = files.resolve(name);
            return file.dosName + " " + file.path;
        } catch (const RunError& error) {
            return "error " + std::to_string(error.number());
        }
    }

    ScratchDir dir;
    std::string home = std::string(4096, '\0');
};

TEST_F(MappedNames, FromADirectoryOnADrive) {
    const std::string sub = dir / "c/WC/SUB";
    // No letter is given, so the drive is the one holding the current directory, C:, and the
    // leading backslash starts at its root instead of in WC\SUB.
    EXPECT_EQ(landing(sub, "\\WC\\DOORX.BAT"), "C:\\WC\\DOORX.BAT " + (dir / "c/WC/DOORX.BAT"));
    EXPECT_EQ(landing(sub, "NEXT.BAT"), "C:\\WC\\SUB\\NEXT.BAT " + (dir / "c/WC/SUB/NEXT.BAT"));
    EXPECT_EQ(landing(sub, "..\\UP.BAT"), "C:\\WC\\UP.BAT " + (dir / "c/WC/UP.BAT"));
    // A letter without a backslash after it still means the current directory of that drive, here
    // WC\SUB.
    EXPECT_EQ(landing(sub, "C:X.BAT"), "C:\\WC\\SUB\\X.BAT " + (dir / "c/WC/SUB/X.BAT"));
    EXPECT_EQ(landing(sub, "D:X.BAT"), "D:\\X.BAT " + (dir / "d/X.BAT")) << "another drive's current directory is its root";
    EXPECT_EQ(landing(sub, "d:\\wc\\x.bat"), "D:\\WC\\X.BAT " + (dir / "d/WC/X.BAT"));
    // The current directory is two levels deep: two ".." reach the root of C: and the third has
    // nowhere to go.
    EXPECT_EQ(landing(sub, "..\\..\\..\\X.BAT"), "error 64") << "above the drive's root";
    // An unmapped letter gives 68, while a missing directory on a mapped drive gives 76.
    EXPECT_EQ(landing(sub, "E:\\X.BAT"), "error 68");
    EXPECT_EQ(landing(sub, "\\NOSUCH\\X.BAT"), "error 76");
}

TEST_F(MappedNames, NestedDrivesTakeTheDeepest) {
    // Both directories hold the current one. G is deeper, so the DOS name starts below c/WC, and
    // "\X.BAT" means the root of G, not of C.
    const DriveMap nested{{'C', dir / "c"}, {'G', dir / "c/WC"}};
    EXPECT_EQ(landing(dir / "c/WC/SUB", "X.BAT", nested), "G:\\SUB\\X.BAT " + (dir / "c/WC/SUB/X.BAT"));
    EXPECT_EQ(landing(dir / "c/WC/SUB", "\\X.BAT", nested), "G:\\X.BAT " + (dir / "c/WC/X.BAT"));
}

TEST_F(MappedNames, OutsideEveryDrive) {
    const std::string out = dir / "out";
    EXPECT_EQ(landing(out, "\\WC\\X.BAT"), "C:\\WC\\X.BAT " + (dir / "c/WC/X.BAT")) << "C: is current";
    EXPECT_EQ(landing(out, "X.BAT"), "X.BAT " + (dir / "out/X.BAT")) << "taken from the host's directory";
    // E comes first in the initializer, yet D is taken: the letter decides, not the order in which
    // the drives were given.
    EXPECT_EQ(landing(out, "\\WC\\X.BAT", DriveMap{{'E', dir / "d"}, {'D', dir / "c"}}),
              "D:\\WC\\X.BAT " + (dir / "c/WC/X.BAT"))
        << "without C:, the lowest letter";
}

// DOS counts a drive's current directory in the 129 bytes of the full name;
// a host directory outside every drive is not counted.
TEST_F(MappedNames, TheCurrentDirectoryCountsInTheFullName) {
    // C:\WC\SUB\ is 10 bytes, C:\ alone 3. Twelve parts of ABCDEFGH\ are
    // 108 bytes.
    std::string deep;
    for (int i = 0; i < 12; ++i) deep += "ABCDEFGH\\";
    const std::string fits = deep + "ABCDEF.GH";       // 10 + 117 = 127 bytes
    const std::string over = deep + "ABCDEFGH\\ABCD";  // 10 + 121 = 131 bytes; 124 from the root
    // None of the ABCDEFGH directories exist, so 76 shows that the name passed the length check
    // and failed only at the lookup. The two names lie on either side of the limit, at 127 and 131
    // bytes.
    EXPECT_EQ(landing(dir / "c/WC/SUB", fits), "error 76") << "checked, then not found";
    EXPECT_EQ(landing(dir / "c/WC/SUB", over), "error 64") << "131 bytes with the current directory";
    EXPECT_EQ(landing(dir / "out", over), "error 76") << "the host's directory is not counted";
}

// The notes look up the door's and the board's directories as the batch
// file names them, a drive's root and a separator at the end included.
TEST_F(MappedNames, DirectoriesLookedUpForTheNotes) {
    ASSERT_EQ(::chdir((dir / "out").c_str()), 0);
    PosixFileSystem fileSystem;
    PosixFileHost files(fileSystem, DriveMap{{'C', dir / "c"}, {'D', dir / "d"}});
    // The host path comes back without a separator at the end, although the DOS name has one.
    EXPECT_EQ(files.findDirectory("D:\\"), dir / "d");
    EXPECT_EQ(files.findDirectory("c:\\wc\\sub\\"), dir / "c/WC/SUB");
    EXPECT_EQ(files.findDirectory("C:\\WC"), dir / "c/WC");
    EXPECT_EQ(files.findDirectory("C:\\NOSUCH"), std::nullopt);
    // An unmapped letter and a missing directory both give an empty result here, where resolve()
    // raises 68 and 76.
    EXPECT_EQ(files.findDirectory("E:\\"), std::nullopt);
    EXPECT_EQ(files.findFile(dir / "c", "wc"), std::nullopt) << "a directory is no file";
    ScratchDir::write(dir / "c/WC/qx.exe", "MZ");
    // The name is matched without regard to case, and the path returned has the spelling found on
    // the disk.
    EXPECT_EQ(files.findFile(dir / "c/WC", "QX.EXE"), dir / "c/WC/qx.exe");
}

}  // namespace
}  // namespace meridox
