// Mapped drives on this host: a DOSBox configuration read from the disk,
// and names resolved on the drives from where the program was started.
#include "posix/PosixDirectories.h"
#include "posix/PosixImageFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "dos/RunError.h"
#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#include "support/ScratchDir.h"

namespace meridox {
namespace {

using test::ScratchDir;

// A configuration through the real file system: a relative mount from the
// current directory, "~" from $HOME, a missing directory skipped, and the
// --drive that overrides a letter.
TEST(PosixDirectories, AConfigurationReadFromTheDisk) {
    ScratchDir dir;
    for (const char* sub : {"c", "d one", "e", "home", "home/dos"}) ASSERT_EQ(::mkdir((dir / sub).c_str(), 0755), 0) << sub;
    std::ofstream(dir / "dosbox.conf") << "[autoexec]\nmount c c\nmount d \"" << (dir / "d one")
                                       << "\"\nmount f ~/dos\nmount g gone\n";
    std::string here(4096, '\0');
    ASSERT_NE(::getcwd(here.data(), here.size()), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome != nullptr ? savedHome : "";
    ::setenv("HOME", (dir / "home").c_str(), 1);
    PosixDirectories directories;
    std::optional<DriveTable> table;
    EXPECT_NO_THROW(table = driveTableFor({dir / "dosbox.conf"}, {{'C', dir / "e"}}, directories));
    ::setenv("HOME", home.c_str(), 1);
    ASSERT_EQ(::chdir(here.c_str()), 0);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->map(), (DriveMap{{'C', dir / "e"}, {'D', dir / "d one"}, {'F', dir / "home/dos"}}));
    ASSERT_EQ(table->skipped.size(), 1u);
    EXPECT_NE(table->skipped[0].why.find("no such directory gone"), std::string::npos) << table->skipped[0].why;

    // A file is a disk image drive; one that holds no FAT file system is
    // refused when the image is opened.
    ScratchDir::write(dir / "file", "x");
    const DriveTable image = driveTableFor({}, {{'E', dir / "file"}}, directories);
    ASSERT_EQ(image.images.count('E'), 1u);
    EXPECT_EQ(image.images.at('E').image, dir / "file");
    PosixImageFiles imageFiles;
    EXPECT_THROW(openImageDrives(image, imageFiles), DriveMapError);
    EXPECT_THROW(driveTableFor({dir / "none.conf"}, {}, directories), DriveMapError);
}

// As DOSBox on Linux, the configuration's bytes are the file system's: a
// folder named in Latin-1 bytes is mounted by a line in those bytes, and one
// named in UTF-8 by a line in UTF-8; neither byte string is read as the
// other.
TEST(PosixDirectories, AConfigurationsBytesAreTheFileSystems) {
    ScratchDir dir;
    const std::string latin1 = "Caf\xE9";
    const std::string utf8 = "Cr\xC3\xA8me";
    for (const std::string& sub : {latin1, utf8}) ASSERT_EQ(::mkdir((dir / sub).c_str(), 0755), 0);
    ScratchDir::write(dir / "dosbox.conf", "[autoexec]\nmount c \"" + (dir / latin1) + "\"\nmount d \"" + (dir / utf8) +
                                               "\"\nmount e \"" + (dir / "Cr\xE8me") + "\"\n");
    PosixDirectories directories;
    std::optional<DriveTable> table;
    EXPECT_NO_THROW(table = driveTableFor({dir / "dosbox.conf"}, {}, directories));
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->map(), (DriveMap{{'C', dir / latin1}, {'D', dir / utf8}}));
    ASSERT_EQ(table->skipped.size(), 1u) << "Cr\xE8me in Latin-1 is no folder here";
    EXPECT_EQ(table->skipped[0].line, "mount e \"" + (dir / "Cr\xE8me") + "\"");
}

// Names on mapped drives, resolved from a current directory: C: is dir/c
// with WC/SUB below it, D: is dir/d, and dir/out lies on no drive.
class MappedNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        for (const char* sub : {"c", "c/WC", "c/WC/SUB", "d", "d/WC", "out"}) {
            ASSERT_EQ(::mkdir((dir / sub).c_str(), 0755), 0) << sub;
        }
        ASSERT_NE(::getcwd(home.data(), home.size()), nullptr);
    }
    void TearDown() override { ASSERT_EQ(::chdir(home.c_str()), 0); }

    // Where the name lands from the current directory (a host path), or the
    // error number.
    std::string landing(const std::string& cwd, const std::string& name, DriveMap drives = {}) {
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
    EXPECT_EQ(landing(sub, "\\WC\\DOORX.BAT"), "C:\\WC\\DOORX.BAT " + (dir / "c/WC/DOORX.BAT"));
    EXPECT_EQ(landing(sub, "NEXT.BAT"), "C:\\WC\\SUB\\NEXT.BAT " + (dir / "c/WC/SUB/NEXT.BAT"));
    EXPECT_EQ(landing(sub, "..\\UP.BAT"), "C:\\WC\\UP.BAT " + (dir / "c/WC/UP.BAT"));
    EXPECT_EQ(landing(sub, "C:X.BAT"), "C:\\WC\\SUB\\X.BAT " + (dir / "c/WC/SUB/X.BAT"));
    EXPECT_EQ(landing(sub, "D:X.BAT"), "D:\\X.BAT " + (dir / "d/X.BAT")) << "another drive's current directory is its root";
    EXPECT_EQ(landing(sub, "d:\\wc\\x.bat"), "D:\\WC\\X.BAT " + (dir / "d/WC/X.BAT"));
    EXPECT_EQ(landing(sub, "..\\..\\..\\X.BAT"), "error 64") << "above the drive's root";
    EXPECT_EQ(landing(sub, "E:\\X.BAT"), "error 68");
    EXPECT_EQ(landing(sub, "\\NOSUCH\\X.BAT"), "error 76");
}

TEST_F(MappedNames, NestedDrivesTakeTheDeepest) {
    const DriveMap nested{{'C', dir / "c"}, {'G', dir / "c/WC"}};
    EXPECT_EQ(landing(dir / "c/WC/SUB", "X.BAT", nested), "G:\\SUB\\X.BAT " + (dir / "c/WC/SUB/X.BAT"));
    EXPECT_EQ(landing(dir / "c/WC/SUB", "\\X.BAT", nested), "G:\\X.BAT " + (dir / "c/WC/X.BAT"));
}

// Outside every mapped directory every name is still a name on a drive:
// C: (or the lowest letter) is current, at its root.
TEST_F(MappedNames, OutsideEveryDrive) {
    const std::string out = dir / "out";
    EXPECT_EQ(landing(out, "\\WC\\X.BAT"), "C:\\WC\\X.BAT " + (dir / "c/WC/X.BAT")) << "C: is current";
    EXPECT_EQ(landing(out, "X.BAT"), "C:\\X.BAT " + (dir / "c/X.BAT")) << "at its root";
    EXPECT_EQ(landing(out, "C:WC\\X.BAT"), "C:\\WC\\X.BAT " + (dir / "c/WC/X.BAT"));
    EXPECT_EQ(landing(out, "C:..\\X.BAT"), "error 64") << "nothing above the root";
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
    EXPECT_EQ(landing(dir / "c/WC/SUB", fits), "error 76") << "checked, then not found";
    EXPECT_EQ(landing(dir / "c/WC/SUB", over), "error 64") << "131 bytes with the current directory";
    EXPECT_EQ(landing(dir / "out", over), "error 76") << "from C:'s root: 124 bytes";
}

// The notes look up the door's and the board's directories as the batch
// file names them, a drive's root and a separator at the end included, and
// a directory DOSBox knows by its short name.
TEST_F(MappedNames, DirectoriesLookedUpForTheNotes) {
    ASSERT_EQ(::mkdir((dir / "d/Quest-Door").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "d/WC/Quest-One").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "d/WC/Quest-Two").c_str(), 0755), 0);
    ASSERT_EQ(::chdir((dir / "out").c_str()), 0);
    PosixFileSystem fileSystem;
    PosixFileHost files(fileSystem, DriveMap{{'C', dir / "c"}, {'D', dir / "d"}});
    using Found = DirectoryLookup::Found;
    const struct {
        const char* dos;
        Found found;
        std::string hostPath;
    } cases[] = {
        {"D:\\", Found::Yes, dir / "d"},
        {"c:\\wc\\sub\\", Found::Yes, dir / "c/WC/SUB"},
        {"C:\\WC", Found::Yes, dir / "c/WC"},
        {"D:\\QUEST-~1", Found::Yes, dir / "d/Quest-Door"},
        {"C:\\NOSUCH", Found::Missing, ""},
        {"D:\\QUEST-~2", Found::Missing, ""},
        {"D:\\WC\\QUEST-~1", Found::Unchecked, ""},
        {"E:\\", Found::NoDrive, ""},
    };
    for (const auto& c : cases) {
        const DirectoryLookup found = files.lookDirectory(c.dos);
        EXPECT_EQ(found.found, c.found) << c.dos;
        EXPECT_EQ(found.hostPath, c.hostPath) << c.dos;
    }
    EXPECT_EQ(files.lookDirectory("E:\\").drives, "C: D:");
    EXPECT_EQ(files.findFile(dir / "c", "wc"), std::nullopt) << "a directory is no file";
    ScratchDir::write(dir / "c/WC/qx.exe", "MZ");
    EXPECT_EQ(files.findFile(dir / "c/WC", "QX.EXE"), dir / "c/WC/qx.exe");
    // The batch file may go where DOSBox's short name points, but not where
    // it cannot be told.
    EXPECT_EQ(files.resolve("D:\\QUEST-~1\\X.BAT").path, dir / "d/Quest-Door/X.BAT");
    EXPECT_THROW(files.resolve("D:\\WC\\QUEST-~1\\X.BAT"), RunError);
}

}  // namespace
}  // namespace meridox
