// The drive table: DOSBox configurations run line by line as DOSBox runs
// them (a table of lines and the drives that result), and the --drive
// options over them.
#include "drivemap/DriveTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace meridox {
namespace {

// A host of a few directories and files: /home/sysop is the current
// directory and $HOME, /home/bbs the home of the user bbs.
struct FakeDirectories : HostDirectories {
    std::set<std::string> dirs{"/", "/dos", "/dos/c", "/dos/d", "/dos/cd", "/srv/my bbs", "/home/sysop",
                               "/home/sysop/dos", "/home/sysop/rel", "/home/bbs", "/home/bbs/drive", "/~odd"};
    std::set<std::string> files{"/dos/game.img", "/dos/file"};
    std::map<std::string, std::string> configs;

    std::string absolute(const std::string& path) { return isAbsolute(path) ? path : "/home/sysop/" + path; }
    Probe probe(const std::string& path) override {
        const std::string at = absolute(path);
        if (dirs.count(at) != 0) return Probe{Kind::Directory, at};
        if (files.count(at) != 0) return Probe{Kind::File, at};
        return {};
    }
    bool isAbsolute(const std::string& path) const override { return !path.empty() && path[0] == '/'; }
    std::string currentDirectory() override { return "/home/sysop"; }
    std::optional<std::string> homeOf(const std::string& user) override {
        if (user.empty()) return "/home/sysop";
        if (user == "bbs") return "/home/bbs";
        return std::nullopt;
    }
    std::optional<std::string> readFile(const std::string& path, std::string& why) override {
        const auto it = configs.find(path);
        if (it == configs.end()) {
            why = "No such file or directory";
            return std::nullopt;
        }
        return it->second;
    }
};

DriveTable tableOf(const std::string& autoexec, FakeDirectories host = {}) {
    host.configs["dosbox.conf"] = "[sdl]\nfullscreen=false\n[autoexec]\n" + autoexec;
    return driveTableFor({"dosbox.conf"}, {}, host);
}

// The drives as "C=/dos/c D=..." for one look at a case.
std::string drivesOf(const DriveTable& table) {
    std::string text;
    for (const auto& [letter, drive] : table.drives) {
        text += (text.empty() ? "" : " ") + std::string(1, letter) + "=" + drive.dir + (drive.readOnly ? "(ro)" : "");
    }
    for (const auto& [letter, image] : table.images) {
        text += (text.empty() ? "" : " ") + std::string(1, letter) + "=image:" + image.image;
    }
    return text;
}

TEST(DriveTable, MountLinesAsDosboxRunsThem) {
    const struct {
        const char* what;
        const char* lines;
        const char* drives;
        int skipped;
    } cases[] = {
        {"plain", "mount c /dos/c\n", "C=/dos/c", 0},
        {"upper case, quoted with a blank", "MOUNT D \"/srv/my bbs\"\n", "D=/srv/my bbs", 0},
        {"the type before the letter", "mount -t dir c /dos/c\n", "C=/dos/c", 0},
        {"the type between the letter and the directory", "mount c -t dir /dos/c\n", "C=/dos/c", 0},
        {"options after the directory", "mount c /dos/c -t dir -label BBS\n", "C=/dos/c", 0},
        {"the free size before the letter", "mount -freesize 500 d \"/dos/d\"\n", "D=/dos/d", 0},
        {"a colon after the letter", "mount c: /dos/c\n", "C=/dos/c", 0},
        {"echo off", "@mount c /dos/c\n@ mount d /dos/d\n", "C=/dos/c D=/dos/d", 0},
        {"options in any case", "mount C -T dir /dos/c\n", "C=/dos/c", 0},
        {"a CD-ROM is read-only", "mount e /dos/cd -t cdrom\n", "E=/dos/cd(ro)", 0},
        {"a floppy is a drive", "mount a /dos/d -t floppy\n", "A=/dos/d", 0},
        {"the first of a letter wins", "mount c /dos/c\nmount c /dos/d\n", "C=/dos/c", 1},
        {"unmounted, the letter is free again", "mount c /dos/c\nmount -u c\nmount c /dos/d\n", "C=/dos/d", 0},
        {"Z: is DOSBox's own", "mount z /dos/c\nmount c /dos/c\n", "C=/dos/c", 1},
        {"a directory that is not there is skipped", "mount c /nothing\nmount d /dos/d\n", "D=/dos/d", 1},
        {"a file is no directory", "mount c /dos/file\nmount d /dos/d\n", "D=/dos/d", 1},
        {"an unknown type", "mount c /dos/c -t DIR\nmount d /dos/d\n", "D=/dos/d", 1},
        {"an option before the letter that takes none", "mount -label X c /dos/c\nmount d /dos/d\n", "D=/dos/d", 1},
        {"no directory", "mount c\nmount d /dos/d\n", "D=/dos/d", 1},
        {"a letter of two", "mount cd /dos/c\nmount d /dos/d\n", "D=/dos/d", 1},
        {"relative to the current directory", "mount c rel\n", "C=/home/sysop/rel", 0},
        {"home", "mount c ~/dos\nmount d ~bbs/drive\nmount e ~\n", "C=/home/sysop/dos D=/home/bbs/drive E=/home/sysop", 0},
        {"a directory named ~ as written comes first", "mount c /~odd\n", "C=/~odd", 0},
        {"an image takes its letter", "imgmount d /dos/game.img -t hdd\nmount d /dos/d\nmount c /dos/c\n",
         "C=/dos/c D=image:/dos/game.img", 1},
        {"an image to boot takes none", "imgmount 2 /dos/game.img -fs none\nmount c /dos/c\n", "C=/dos/c", 0},
        {"a missing image", "imgmount d /dos/none.iso -t iso\nmount d /dos/d\n", "D=/dos/d", 1},
        {"other commands pass", "c:\ncd \\wc30\nmounted c /dos/d\nmount\nmount c /dos/c\n", "C=/dos/c", 0},
        {"a comment is no line", "# mount d /dos/d\nmount c /dos/c\n", "C=/dos/c", 0},
        {"the program's own name", "MOUNT.COM c /dos/c\nZ:\\MOUNT d /dos/d\n", "C=/dos/c D=/dos/d", 0},
        {"tabs between its words are no blanks to DOSBox", "mount\tc\t/dos/c\nmount d /dos/d\n", "D=/dos/d", 1},
        {"a redirection is the shell's", "mount c /dos/c>nul\nmount d /dos/d > log\nmount > x.txt\n", "C=/dos/c D=/dos/d", 0},
        {"but not inside quotes", "mount c \"/dos/c>d\"\nmount d /dos/d\n", "D=/dos/d", 1},
        {"a pipe ends the command", "mount c /dos/c | more\n", "C=/dos/c", 0},
    };
    for (const auto& c : cases) {
        const DriveTable table = tableOf(c.lines);
        EXPECT_EQ(drivesOf(table), c.drives) << c.what;
        EXPECT_EQ(static_cast<int>(table.skipped.size()), c.skipped) << c.what;
    }
}

TEST(DriveTable, ASkippedLineSaysWhereAndWhy) {
    const DriveTable table = tableOf("mount c /dos/c\nmount c /dos/d\nmount d /gone -t cdrom\n");
    ASSERT_EQ(table.skipped.size(), 2u);
    EXPECT_EQ(table.skipped[0].origin, "dosbox.conf:5");
    EXPECT_EQ(table.skipped[0].line, "mount c /dos/d");
    EXPECT_EQ(table.skipped[0].why, "drive C: is mounted already (DOSBox keeps the first)");
    EXPECT_EQ(table.skipped[1].why, "no such directory /gone (DOSBox mounts nothing for it)");
    EXPECT_EQ(table.drives.at('C').origin, "dosbox.conf:4");
    EXPECT_EQ(tableOf("mount c rel\n").drives.at('C').relativeTo, "/home/sysop");
    EXPECT_EQ(tableOf("mount c /dos/c\n").drives.at('C').relativeTo, "");
}

TEST(DriveTable, SeveralConfigurationsRunInOrderAndDriveOptionsOverrideThem) {
    FakeDirectories host;
    host.configs["a.conf"] = "[autoexec]\nmount c /dos/c\n";
    host.configs["b.conf"] = "[autoexec]\nmount c /dos/d\nmount d /dos/d\n";
    const DriveTable both = driveTableFor({"a.conf", "b.conf"}, {}, host);
    EXPECT_EQ(drivesOf(both), "C=/dos/c D=/dos/d");
    EXPECT_EQ(both.skipped.at(0).origin, "b.conf:2");

    const DriveTable over = driveTableFor({"a.conf"}, {{'C', "/dos/cd"}, {'E', "~bbs/drive"}}, host);
    EXPECT_EQ(drivesOf(over), "C=/dos/cd E=/home/bbs/drive");
    EXPECT_EQ(over.drives.at('C').origin, "--drive C=/dos/cd");
}

TEST(DriveTable, WhatCannotBeUsedIsAUsageError) {
    FakeDirectories host;
    host.configs["none.conf"] = "[sdl]\nfullscreen=false\n";
    host.configs["nomount.conf"] = "[autoexec]\nc:\n";
    host.configs["skipped.conf"] = "[autoexec]\nmount c /gone\n";
    const struct {
        std::vector<std::string> files;
        std::vector<std::pair<char, std::string>> drives;
        const char* says;
    } cases[] = {
        {{"none.conf"}, {}, "none.conf: no DOS drive results from this configuration: it has no [autoexec] line"},
        {{"nomount.conf"}, {}, "its [autoexec] section mounts no directory"},
        {{"skipped.conf"}, {}, "every mount in it was skipped"},
        {{"gone.conf"}, {}, "cannot read the DOSBox configuration gone.conf: No such file or directory"},
        {{}, {{'C', "/nothing"}}, "--drive C=/nothing: no such directory /nothing"},
        {{}, {{'C', "/dos/file@0"}}, "--drive C=/dos/file@0: /dos/file has no partition 0 (1 to 4 are the primary"},
        {{}, {{'C', "/dos/file@69"}}, "--drive C=/dos/file@69: /dos/file has no partition 69"},
        {{}, {{'C', "/dos/file@123"}}, "--drive C=/dos/file@123: no such directory /dos/file@123"},
        {{}, {{'C', "/dos/nothing@2"}}, "--drive C=/dos/nothing@2: no such directory /dos/nothing@2"},
    };
    for (const auto& c : cases) {
        try {
            driveTableFor(c.files, c.drives, host);
            ADD_FAILURE() << c.says;
        } catch (const DriveMapError& error) {
            EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
        }
    }
    // A --drive gives the run a drive although the configuration gives none.
    EXPECT_EQ(drivesOf(driveTableFor({"skipped.conf"}, {{'D', "/dos/d"}}, host)), "D=/dos/d");
}

TEST(DriveTable, AFileGivenToADriveIsADiskImageAndAtNChoosesItsPartition) {
    FakeDirectories host;
    host.configs["a.conf"] = "[autoexec]\nmount c /dos/c\nmount d /dos/d\n";
    const DriveTable table =
        driveTableFor({"a.conf"}, {{'C', "/dos/file"}, {'E', "/dos/file@2"}, {'F', "/dos/file@12"}}, host);
    EXPECT_EQ(drivesOf(table), "D=/dos/d C=image:/dos/file E=image:/dos/file F=image:/dos/file");
    EXPECT_EQ(table.images.at('F').partition, 12);
    EXPECT_EQ(table.images.at('C').partition, 0);
    EXPECT_EQ(table.images.at('C').origin, "--drive C=/dos/file");
    EXPECT_EQ(table.images.at('E').partition, 2);
    // Images alone are drives enough for a configuration that mounts only
    // them.
    host.configs["images.conf"] = "[autoexec]\nimgmount c /dos/file\n";
    EXPECT_EQ(drivesOf(driveTableFor({"images.conf"}, {}, host)), "C=image:/dos/file");
}

TEST(DriveTable, TheListingNamesEachDriveAndEachSkippedLine) {
    const DriveTable table = tableOf("mount c rel\nmount e /dos/cd -t cdrom\nimgmount d /dos/game.img\nmount c /dos/c\n");
    const std::vector<std::string> expected{
        "C: /home/sysop/rel  (dosbox.conf:4), rel taken from /home/sysop: DOSBox takes it from where it is started\n",
        "D: the disk image /dos/game.img  (dosbox.conf:6): this program cannot write into it\n",
        "E: /dos/cd  (dosbox.conf:5), a CD-ROM: DOS cannot write on it\n",
        "skipped dosbox.conf:7: mount c /dos/c: drive C: is mounted already (DOSBox keeps the first)\n",
    };
    EXPECT_EQ(driveListing(table), expected);
}

}  // namespace
}  // namespace meridox
