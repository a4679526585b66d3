// The drive table: DOSBox configurations run line by line as DOSBox runs
// them (a table of lines and the drives that result), and the --drive
// options over them.
#include "drivemap/DriveTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace meridox {
namespace {

// A FAT disk image as DOSBox reads one without -size: one cylinder of 16
// heads and 63 sectors, the boot sector first, signed 55 AA, with the size
// of a FAT; `partitioned` puts a partition table there instead, its first
// entry pointing at sector 63, where the same boot sector follows.
std::string fatImage(std::size_t cylinders = 1, bool partitioned = false) {
    // The buffer starts as all zeros, so a field not written below reads as zero. One cylinder is
    // 16 * 63 * 512 = 516096 bytes and eight are 4128768, larger than a floppy; rows below use
    // that difference in size.
    std::string image(cylinders * 16 * 63 * 512, '\0');
    // Writes one boot sector at a byte offset, so that the same sector can stand at the start of
    // the image or inside a partition. It changes the image through the reference and must run
    // before the image is returned.
    const auto bootSector = [&image](std::size_t at) {
        // The low byte of a 16-bit little-endian field; its high byte stays zero from the fill,
        // which makes the value 9.
        image[at + 22] = 9;  // sectors a FAT
        image[at + 510] = '\x55';
        image[at + 511] = '\xAA';
    };
    // Without a partition table the boot sector is sector 0 itself. Both layouts carry the 55 AA
    // signature there, so the signature alone does not tell them apart.
    if (!partitioned) {
        bootSector(0);
        return image;
    }
    // The first entry of a partition table begins at byte 446, with its start sector at +8 and its
    // sector count at +12, both four bytes little-endian. 63 and 0x10 (16 sectors) fit in the
    // lowest byte, so one write is enough for each.
    image[446 + 8] = 63;     // the first partition starts at sector 63
    image[446 + 12] = 0x10;  // and has a size
    image[510] = '\x55';
    image[511] = '\xAA';
    // Sector 63 begins at byte 32256 and ends at 32768, well inside even a one-cylinder image. The
    // start written into the entry above and this offset must stay the same sector.
    bootSector(63 * 512);
    return image;
}

// A host of a few directories and files: /home/sysop is the current
// directory and $HOME, /home/bbs the home of the user bbs.
struct FakeDirectories : HostDirectories {
    // Paths are compared byte for byte and parents are not implied: /home and /srv are absent
    // although directories below them are here. A new directory needs its own entry. /nothing and
    // /gone must stay out, since rows below expect them to be missing.
    std::set<std::string> dirs{"/", "/dos", "/dos/c", "/dos/d", "/dos/cd", "/srv/my bbs", "/home/sysop",
                               "/home/sysop/dos", "/home/sysop/rel", "/home/bbs", "/home/bbs/drive", "/~odd",
                               "/dos/c/WC", "/dos/c/WC/doors", "/dos/c/bat", "/tw", "/tw/DOORS", "/tw/doors",
                               "/tw/Quest-Door", "/tw/Wc"};
    // This set decides what probe() finds; contents come from configs or images(). /dos/file and
    // BOARD.EXE have no contents in either. A batch file needs an entry both here and in configs,
    // while a configuration such as dosbox.conf is in configs alone, because it is read by name.
    std::set<std::string> files{"/dos/game.img", "/dos/file", "/dos/disk.img", "/dos/raw.img", "/dos/part.img",
                                "/dos/odd.img", "/dos/short.img", "/dos/c/MOUNTS.BAT", "/dos/c/bat/more.bat",
                                "/dos/c/LOOP.BAT", "/dos/c/NOCALL.BAT", "/dos/c/WC/BOARD.EXE", "/dos/c/ARGS.BAT"};
    // The files' contents: configurations and batch files (the images are
    // made once, below).
    std::map<std::string, std::string> configs{
        {"/dos/c/MOUNTS.BAT", "@echo off\r\nmount d /dos/d\r\ncall bat\\more.bat\r\n"},
        {"/dos/c/bat/more.bat", "mount e /dos/cd -t cdrom\r\n"},
        {"/dos/c/LOOP.BAT", "call c:\\loop.bat\r\n"},
        {"/dos/c/NOCALL.BAT", "mount d /dos/d\r\n"},
        {"/dos/c/ARGS.BAT", "mount %1 %2\r\nmount e %0\r\n"},
    };

    // Joins text and nothing more: "rel" becomes /home/sysop/rel, while "." or ".." would stay in
    // the result and match no entry of the sets.
    std::string absolute(const std::string& path) { return isAbsolute(path) ? path : "/home/sysop/" + path; }
    // The answer carries the absolute path that was found, so a relative mount comes back as a
    // full path: "rel" gives /home/sysop/rel. A name in neither set gives a default Probe.
    Probe probe(const std::string& path) override {
        const std::string at = absolute(path);
        if (dirs.count(at) != 0) return Probe{Kind::Directory, at};
        if (files.count(at) != 0) return Probe{Kind::File, at};
        return {};
    }
    bool isAbsolute(const std::string& path) const override { return !path.empty() && path[0] == '/'; }
    std::string currentDirectory() override { return "/home/sysop"; }
    // An empty user is a bare "~", a name is "~bbs". An unknown user gives nullopt, which differs
    // from a home that is an empty path.
    std::optional<std::string> homeOf(const std::string& user) override {
        if (user.empty()) return "/home/sysop";
        if (user == "bbs") return "/home/bbs";
        return std::nullopt;
    }
    // Built on the first call and then shared by all the hosts. Tests make a new host for nearly
    // every row, and tableOf takes one by value, so images held as a plain member would be copied
    // by the megabyte each time.
    static const std::map<std::string, std::string>& images() {
        // Each image differs from a good one in one respect. odd.img is 4129280 bytes, which is 8
        // cylinders of 516096 and 512 bytes over. part.img keeps its whole boot sector but stops
        // at byte 700, less than a cylinder. short.img has two bytes, too few for a boot sector.
        // raw.img has the size of disk.img but its boot sector at 0.
        static const std::map<std::string, std::string> made{
            {"/dos/game.img", fatImage()},
            {"/dos/disk.img", fatImage(8, true)},
            {"/dos/odd.img", fatImage(8, true) + std::string(512, '\0')},  // a sector past its last cylinder
            {"/dos/raw.img", fatImage(8)},  // a FAT volume with no partition table, larger than a floppy
            {"/dos/part.img", fatImage(1).substr(0, 700)},
            {"/dos/short.img", "MZ"},
        };
        return made;
    }
    // Directories whose entries the host lists, in its order.
    std::map<std::string, std::vector<std::string>> listings{
        {"/tw", {".", "..", "DOORS", "doors", "Quest-Door", "Wc"}},
    };
    // nullopt means that the host gives no listing, which is not the same as an empty directory.
    // Among these paths /tw alone has one, in an order that matters: DOORS comes before doors, so
    // the second is DOORS~1 in the prompt rows below.
    std::optional<std::vector<std::string>> listDirectory(const std::string& path) override {
        const auto it = listings.find(path);
        if (it == listings.end()) return std::nullopt;
        return it->second;
    }
    // A path without an image goes on to the base class. For an image the second value is the size
    // of the whole file, whatever part was asked for, so a caller can work out the geometry from a
    // short read.
    std::optional<FileBytes> readBytes(const std::string& path, std::uint64_t offset, std::size_t count) override {
        const auto image = images().find(path);
        if (image == images().end()) return HostDirectories::readBytes(path, offset, count);
        // substr throws when the offset lies past the end, so such an offset is answered with no
        // bytes instead. A count that runs over the end is cut: 512 bytes at offset 512 of the
        // 700-byte part.img give 188.
        FileBytes out{offset < image->second.size() ? image->second.substr(offset, count) : "", image->second.size()};
        return out;
    }
    // The path is looked up exactly as it is passed, without absolute(), so a test must file a
    // configuration under the name it will be read by. `why` is set on failure alone, and its text
    // appears in the error expected for gone.conf.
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
    // Three lines stand before the text of the case, so its first line is dosbox.conf:4 in every
    // origin the tests expect; another line here would shift them all. The host is a copy, so the
    // entry does not reach the caller's own host.
    host.configs["dosbox.conf"] = "[sdl]\nfullscreen=false\n[autoexec]\n" + autoexec;
    return driveTableFor({"dosbox.conf"}, {}, host);
}

// The drives as "C=/dos/c D=..." for one look at a case.
std::string drivesOf(const DriveTable& table) {
    // Directories come first and images after them, whatever their letters: an image on C: beside
    // a directory on D: reads "D=/dos/d C=image:/dos/disk.img". Expected strings must follow that
    // order.
    std::string text;
    for (const auto& [letter, drive] : table.drives) {
        text += (text.empty() ? "" : " ") + std::string(1, letter) + "=" + drive.dir + (drive.readOnly ? "(ro)" : "");
    }
    for (const auto& [letter, image] : table.images) {
        text += (text.empty() ? "" : " ") + std::string(1, letter) + "=image:" + image.image;
    }
    return text;
}

// Each row must leave at least one drive or image. driveTableFor throws when none results and
// nothing catches it here, so such a row would end the test and the rows after it would not run.
// That is why many rows with a bad line add a good mount of D:.
TEST(DriveTable, MountLinesAsDosboxRunsThem) {
    // The count takes in lines that mount nothing and lines that come too late. In the row of the
    // image on D:, imgmount takes the letter, "mount d /dos/d" is skipped for it, and C: is still
    // mounted: one skipped. Commands that are no mount, such as "cd" or a bare "mount", add
    // nothing to the count.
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
        {"the words after a pipe are not the command's", "mount c | more /dos/c\nmount d /dos/d\n", "D=/dos/d", 1},
    };
    for (const auto& c : cases) {
        // A new host for each row, so that no row sees what another one wrote.
        const DriveTable table = tableOf(c.lines);
        EXPECT_EQ(drivesOf(table), c.drives) << c.what;
        // The count is checked beside the drives because a line can fail without a trace in them:
        // a second mount of C: leaves the same drives whether it is reported or lost.
        EXPECT_EQ(static_cast<int>(table.skipped.size()), c.skipped) << c.what;
    }
}

// The prompt as "C:\\WC", "" when DOSBox stays on its own Z:.
std::string promptOf(const DriveTable& table) {
    // Letter 0 stands for no mapped drive. The root of a drive gives "C:" with no backslash after
    // it, since each part brings its own in front.
    if (table.prompt.letter == 0) return "";
    std::string text = std::string(1, table.prompt.letter) + ":";
    for (const auto& part : table.prompt.parts) text += "\\" + part;
    return text;
}

TEST(DriveTable, TheAutoexecRunsAsTheBatchProgramItIs) {
    // Some rows need working out. For errorlevel, 256 wraps to 0 in a byte and holds, while 1000
    // wraps to 232 and does not. For the arguments, %1 and %2 are d and /dos/d, but %0 is the name
    // of the batch file, no directory, so E: stays free. "/dos/d%%" becomes "/dos/d%", which does
    // not exist. In the loop row the mount after the goto is never reached.
    const struct {
        const char* what;
        const char* lines;
        const char* drives;
        const char* prompt;
    } cases[] = {
        {"goto passes over lines", "goto newdoors\nmount d /dos/cd\n:newdoors\nmount d /dos/d\n", "D=/dos/d", ""},
        {"a label in any case, after blanks and '='", "GOTO Here\nmount c /dos/cd\n: = here ignored\nmount c /dos/c\n", "C=/dos/c", ""},
        {"goto to a missing label ends the batch", "mount c /dos/c\ngoto nowhere\nmount d /dos/d\n", "C=/dos/c", ""},
        {"set and %NAME%", "set HOMEBBS=/dos\nmount c %HOMEBBS%/c\nmount d %homebbs%/d\n", "C=/dos/c D=/dos/d", ""},
        {"a variable set from another, %% a percent", "set A=/dos\nset B=%A%/c\nmount c %B%\nmount d /dos/d%%\n", "C=/dos/c", ""},
        {"an unset variable is nothing", "mount c /dos/c%NONE%\n", "C=/dos/c", ""},
        {"a variable set empty is gone", "set X=/dos/c\nset X=\nmount c %X%/dos/d\n", "C=/dos/d", ""},
        {"DOSBox's own PATH", "if \"%PATH%\"==\"Z:\\\" mount c /dos/c\n", "C=/dos/c", ""},
        {"if with strings", "set NODE=1\nif \"%NODE%\"==\"1\" mount c /dos/c\nif \"%NODE%\"==\"2\" mount d /dos/d\n", "C=/dos/c", ""},
        {"if compares case and all", "set N=a\nif %N%==A mount c /dos/c\nif not %N%==A mount d /dos/d\n", "D=/dos/d", ""},
        {"if not not", "if not not 1==1 mount c /dos/c\n", "C=/dos/c", ""},
        {"if exist on a drive mounted before", "mount c /dos/c\nif exist c:\\mounts.bat mount d /dos/d\nif exist c:\\none mount e /dos/cd\n",
         "C=/dos/c D=/dos/d", ""},
        {"if exist in the current directory", "mount c /dos/c\nc:\ncd wc\nif exist board.exe mount d /dos/d\n", "C=/dos/c D=/dos/d", "C:\\WC"},
        {"if not exist", "if not exist c:\\mounts.bat mount c /dos/c\n", "C=/dos/c", ""},
        {"if exist on Z:", "if exist z:\\mount.com mount c /dos/c\nif exist z:\\none.com mount d /dos/d\n", "C=/dos/c", ""},
        {"if errorlevel: no program has failed", "if errorlevel 1 mount c /dos/c\nif not errorlevel 1 mount d /dos/d\nif errorlevel 0 mount e /dos/cd\n",
         "D=/dos/d E=/dos/cd", ""},
        {"if errorlevel counts in a byte", "if errorlevel 256 mount c /dos/c\nif errorlevel 1000 mount d /dos/d\n", "C=/dos/c", ""},
        {"lh and loadhigh", "lh mount c /dos/c\nloadhigh mount d /dos/d\nLH LOADHIGH mount e /dos/cd\n", "C=/dos/c D=/dos/d E=/dos/cd", ""},
        {"exit ends it", "mount c /dos/c\nexit\nmount d /dos/d\n", "C=/dos/c", ""},
        {"exit under an if", "mount c /dos/c\nif 1==1 exit\nmount d /dos/d\n", "C=/dos/c", ""},
        {"secure mode refuses later mounts", "mount c /dos/c\nconfig -securemode\nmount d /dos/d\nimgmount e /dos/game.img\n", "C=/dos/c", ""},
        {"secure mode by its path", "Z:\\CONFIG.COM -securemode\nmount d /dos/d\n", "", ""},
        {"call a batch file on a drive, nested", "mount c /dos/c\nc:\ncall mounts.bat\n", "C=/dos/c D=/dos/d E=/dos/cd(ro)", "C:"},
        {"call by a full name, without the extension", "mount c /dos/c\ncall c:\\mounts\nmount f /dos/d\n",
         "C=/dos/c D=/dos/d F=/dos/d", ""},  // its "call bat\\more.bat" is looked for on Z:
        {"a batch file's arguments", "mount c /dos/c\ncall c:\\args.bat d /dos/d\n", "C=/dos/c D=/dos/d", ""},
        {"a batch file run without call ends the one that runs it", "mount c /dos/c\nc:\\nocall\nmount e /dos/cd\n", "C=/dos/c D=/dos/d", ""},
        {"a batch file found through PATH", "mount c /dos/c\npath c:\\bat;z:\\\ncall more\n", "C=/dos/c E=/dos/cd(ro)", ""},
        {"a call of itself ends", "mount c /dos/c\ncall c:\\loop.bat\nmount d /dos/d\n", "C=/dos/c D=/dos/d", ""},
        {"a loop ends", "mount c /dos/c\n:again\ngoto again\nmount d /dos/d\n", "C=/dos/c", ""},
        {"the prompt: the last drive and directory", "mount c /dos/c\nmount d /dos/d\nc:\ncd \\WC\\DOORS\ncd ..\nd:\nc:\n", "C=/dos/c D=/dos/d", "C:\\WC"},
        {"the prompt: cd of another drive", "mount c /dos/c\nmount d /dos/d\nd:\ncd c:\\wc\nc:\n", "C=/dos/c D=/dos/d", "C:\\WC"},
        {"the prompt: cd\\ and cd.. with no blank", "mount c /dos/c\nc:\ncd\\wc\\doors\ncd..\n", "C=/dos/c", "C:\\WC"},
        {"the prompt: no such drive or directory", "mount c /dos/c\nc:\ncd \\nothere\nq:\n", "C=/dos/c", "C:"},
        {"the prompt: a drive mounted anew is at its root", "mount c /dos/c\nc:\ncd wc\nmount -u c\nmount c /dos/c\n", "C=/dos/c", "C:"},
        {"the prompt: names as DOSBox gives them where the host lists them", "mount c /tw\nc:\ncd doors~1\n", "C=/tw", "C:\\doors"},
        {"the prompt: a case twin", "mount c /tw\nc:\ncd doors\n", "C=/tw", "C:\\DOORS"},
        {"the prompt: a short name", "mount c /tw\nc:\ncd \\quest-~1\n", "C=/tw", "C:\\Quest-Door"},
        {"the prompt: any case", "mount c /tw\nc:\ncd WC\n", "C=/tw", "C:\\Wc"},
        {"the prompt: a long name is no DOS name", "mount c /tw\nc:\ncd quest-door\n", "C=/tw", "C:"},
        {"the prompt: on an image, cd as named", "imgmount c /dos/disk.img\nc:\ncd \\wc30\\doors\ncd ..\n",
         "C=image:/dos/disk.img", "C:\\WC30"},
        {"the prompt: cd of an image from another drive", "mount d /dos/d\nimgmount c /dos/disk.img\ncd c:\\wc30\nc:\n",
         "D=/dos/d C=image:/dos/disk.img", "C:\\WC30"},
        {"the prompt: an image mounted anew is at its root",
         "imgmount c /dos/disk.img\nc:\ncd wc30\nimgmount -u c\nimgmount c /dos/disk.img\n", "C=image:/dos/disk.img", "C:"},
        {"unknown sections go on with [autoexec]", "mount c /dos/c\n[nosuch]\nmount d /dos/d\n[SDL]\nmount e /dos/cd\n", "C=/dos/c D=/dos/d", ""},
        {"imgmount of a directory", "imgmount c /dos/c\nmount c /dos/c\n", "C=/dos/c", ""},
        {"imgmount of an image without geometry", "imgmount d /dos/raw.img\nmount d /dos/d\n", "D=/dos/d", ""},
        {"imgmount of a partitioned image", "imgmount d /dos/disk.img\n", "D=image:/dos/disk.img", ""},
        {"imgmount of an image of no whole number of cylinders", "imgmount d /dos/odd.img\nmount d /dos/d\n", "D=/dos/d", ""},
        {"imgmount with -size reads no geometry", "imgmount d /dos/part.img -size 512,63,16,1\n", "D=image:/dos/part.img", ""},
        {"imgmount of a floppy", "imgmount a /dos/game.img -t floppy\nimgmount b /dos/short.img -t floppy\n", "A=image:/dos/game.img", ""},
        {"imgmount of an unknown type", "imgmount d /dos/game.img -t tape\nmount d /dos/d\n", "D=/dos/d", ""},
    };
    // Skipped lines are not counted in this test. A row shows a refused line by the drive that is
    // absent, or by a later mount that still gets the letter.
    for (const auto& c : cases) {
        FakeDirectories host;
        host.configs["dosbox.conf"] = std::string("[sdl]\nfullscreen=false\n[autoexec]\n") + c.lines;
        // Declared outside the try so that the checks after it can use the result.
        DriveTable table;
        try {
            // tableOf passes no --drive options, so the configuration is put together by hand
            // here. Y: comes from an option and would override a mount in the row, so no row may
            // use that letter.
            table = driveTableFor({"dosbox.conf"}, {{'Y', "/dos"}}, host);
        } catch (const DriveMapError& error) {
            // The row is reported and left, since its table was never filled; the rows after it
            // still run.
            ADD_FAILURE() << c.what << ": " << error.message;
            continue;
        }
        // The row with secure mode from its first line expects no drives at all, which would be an
        // error without Y:. The letter has to go before drivesOf, or it would show in every
        // result.
        table.drives.erase('Y');  // a drive for every case, so that none is an error
        EXPECT_EQ(drivesOf(table), c.drives) << c.what;
        EXPECT_EQ(promptOf(table), c.prompt) << c.what;
    }
}

TEST(DriveTable, WhatCouldNotBeDecidedOrChangesNothingIsRemarked) {
    // One line for each kind of outcome. The mount of C: gives no remark and neither does the
    // label. The wildcard in "if exist" leaves its condition undecided, and the loop is remarked
    // once however often it would run. The mount after the loop is not a remark but a skipped
    // line.
    const DriveTable table = tableOf(
        "mount c /dos/c\necho off\nmount\nif 1==2 mount g /dos/d\nif errorlevel 1 mount d /dos/d\nif exist c:\\*.bat mount e /dos/cd\n"
        "c:\\wc\\board\nnosuch\n:loop\ngoto loop\nmount f /dos/d\n");
    const std::vector<std::pair<LineRemark::Kind, std::string>> expected{
        {LineRemark::Kind::Passed, "echo off"},
        {LineRemark::Kind::Passed, "mount"},
        {LineRemark::Kind::Passed, "if 1==2 mount g /dos/d"},
        {LineRemark::Kind::Assumed, "if errorlevel 1 mount d /dos/d"},
        {LineRemark::Kind::Undecided, "if exist c:\\*.bat mount e /dos/cd"},
        {LineRemark::Kind::Assumed, "c:\\wc\\board"},
        {LineRemark::Kind::Passed, "nosuch"},
        {LineRemark::Kind::Undecided, "goto loop"},
    };
    // Cut down to kind and text, so that the comparison also checks the order of the remarks but
    // does not depend on the wording of their reasons.
    std::vector<std::pair<LineRemark::Kind, std::string>> remarks;
    for (const LineRemark& remark : table.remarks) remarks.emplace_back(remark.kind, remark.line);
    EXPECT_EQ(remarks, expected);
    // ASSERT and not EXPECT, because the next lines index the vector and must not run when it is
    // empty.
    ASSERT_EQ(table.skipped.size(), 1u);
    EXPECT_EQ(table.skipped[0].line, "mount f /dos/d");
    EXPECT_NE(table.skipped[0].why.find("never runs"), std::string::npos) << table.skipped[0].why;
}

TEST(DriveTable, ALineNeverRunSaysWhy) {
    // What happens to a line that is never run depends on the command: the mount goes into
    // skipped, since a drive is lost by it, while the echo goes into remarks as NotRun.
    const DriveTable afterExit = tableOf("mount c /dos/c\nexit\nmount d /dos/d\necho\n");
    ASSERT_EQ(afterExit.skipped.size(), 1u);
    EXPECT_EQ(afterExit.skipped[0].why, "DOSBox never runs this line (an EXIT before it ends DOSBox's shell)");
    ASSERT_EQ(afterExit.remarks.size(), 1u);
    EXPECT_EQ(afterExit.remarks[0].kind, LineRemark::Kind::NotRun);
    const DriveTable overGoto = tableOf("goto on\nmount d /dos/d\n:on\nmount c /dos/c\n");
    ASSERT_EQ(overGoto.skipped.size(), 1u);
    EXPECT_EQ(overGoto.skipped[0].why, "DOSBox never runs this line (a GOTO passes over it)");
    // A line of a batch file it calls names the file.
    const DriveTable called = tableOf("mount c /dos/c\nmount d /dos/cd\ncall c:\\nocall.bat\n");
    // D: is taken already when the batch file mounts it, so the skipped line is the first line of
    // NOCALL.BAT. Its origin gives the host path and then the DOS name, in upper case although the
    // call typed it in lower case.
    ASSERT_EQ(called.skipped.size(), 1u);
    EXPECT_EQ(called.skipped[0].origin, "/dos/c/NOCALL.BAT:1 (C:\\NOCALL.BAT)");
}

TEST(DriveTable, ASkippedLineSaysWhereAndWhy) {
    const DriveTable table = tableOf("mount c /dos/c\nmount c /dos/d\nmount d /gone -t cdrom\n");
    ASSERT_EQ(table.skipped.size(), 2u);
    EXPECT_EQ(table.skipped[0].origin, "dosbox.conf:5");
    EXPECT_EQ(table.skipped[0].line, "mount c /dos/d");
    EXPECT_EQ(table.skipped[0].why, "drive C: is mounted already (DOSBox keeps the first)");
    EXPECT_EQ(table.skipped[1].why, "no such directory /gone (DOSBox mounts nothing for it)");
    EXPECT_EQ(table.drives.at('C').origin, "dosbox.conf:4");
    // relativeTo is filled when the directory was given as a relative path and stays empty for an
    // absolute one; the listing uses the difference to tell where "rel" was taken from.
    EXPECT_EQ(tableOf("mount c rel\n").drives.at('C').relativeTo, "/home/sysop");
    EXPECT_EQ(tableOf("mount c /dos/c\n").drives.at('C').relativeTo, "");
}

TEST(DriveTable, SeveralConfigurationsRunInOrderAndDriveOptionsOverrideThem) {
    FakeDirectories host;
    host.configs["a.conf"] = "[autoexec]\nmount c /dos/c\n";
    host.configs["b.conf"] = "[autoexec]\nmount c /dos/d\nmount d /dos/d\n";
    const DriveTable both = driveTableFor({"a.conf", "b.conf"}, {}, host);
    // The files share one table, so the rule that the first mount of a letter wins holds across
    // them: C: stays with a.conf, and the mount in b.conf is skipped. Line numbers start again in
    // each file, hence b.conf:2.
    EXPECT_EQ(drivesOf(both), "C=/dos/c D=/dos/d");
    EXPECT_EQ(both.skipped.at(0).origin, "b.conf:2");

    // An option works the other way round from a second mount: it replaces the C: of the
    // configuration, and the origin then names the option as it was given.
    const DriveTable over = driveTableFor({"a.conf"}, {{'C', "/dos/cd"}, {'E', "~bbs/drive"}}, host);
    EXPECT_EQ(drivesOf(over), "C=/dos/cd E=/home/bbs/drive");
    EXPECT_EQ(over.drives.at('C').origin, "--drive C=/dos/cd");
}

TEST(DriveTable, WhatCannotBeUsedIsAUsageError) {
    FakeDirectories host;
    host.configs["none.conf"] = "[sdl]\nfullscreen=false\n";
    host.configs["nomount.conf"] = "[autoexec]\nc:\n";
    host.configs["skipped.conf"] = "[autoexec]\nmount c /gone\n";
    // The @ rows show how a suffix is read. One or two digits after an existing file are a
    // partition number, so 0 and 69 are refused as partitions. With three digits, or when the file
    // before the @ does not exist, the whole text is taken as a directory name and reported as
    // missing.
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
            // Reached when nothing was thrown, which is itself the failure.
            ADD_FAILURE() << c.says;
        } catch (const DriveMapError& error) {
            // A part of the message is compared, so `says` may stop in the middle of a sentence,
            // as the row for partition 0 does.
            EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
        }
    }
    // What the lines said comes with the error, for --list-drives.
    try {
        driveTableFor({"skipped.conf"}, {}, host);
        ADD_FAILURE() << "no drive results";
    } catch (const DriveMapError& error) {
        EXPECT_EQ(error.listing, std::vector<std::string>{
                                     "skipped skipped.conf:2: mount c /gone: no such directory /gone (DOSBox mounts nothing for it)\n"});
    }
    // A --drive gives the run a drive although the configuration gives none.
    EXPECT_EQ(drivesOf(driveTableFor({"skipped.conf"}, {{'D', "/dos/d"}}, host)), "D=/dos/d");
}

TEST(DriveTable, AFileGivenToADriveIsADiskImageAndAtNChoosesItsPartition) {
    FakeDirectories host;
    host.configs["a.conf"] = "[autoexec]\nmount c /dos/c\nmount d /dos/d\n";
    const DriveTable table =
        driveTableFor({"a.conf"}, {{'C', "/dos/file"}, {'E', "/dos/file@2"}, {'F', "/dos/file@12"}}, host);
    // A letter is in one of the two maps and not in both: C: leaves the drives of a.conf and
    // appears among the images. 12 is accepted as a partition here, while 0 and 69 are refused in
    // the test above.
    EXPECT_EQ(drivesOf(table), "D=/dos/d C=image:/dos/file E=image:/dos/file F=image:/dos/file");
    EXPECT_EQ(table.images.at('F').partition, 12);
    // Partition 0 means that none was chosen, which is why "@0" cannot be written as a choice.
    EXPECT_EQ(table.images.at('C').partition, 0);
    EXPECT_EQ(table.images.at('C').origin, "--drive C=/dos/file");
    EXPECT_EQ(table.images.at('E').partition, 2);
    // Images alone are drives enough for a configuration that mounts only
    // them.
    host.configs["images.conf"] = "[autoexec]\nimgmount a /dos/game.img -t floppy\n";
    EXPECT_EQ(drivesOf(driveTableFor({"images.conf"}, {}, host)), "A=image:/dos/game.img");
}

TEST(DriveTable, AConfigurationsNameIsExpandedAsADrivesDirectoryIs) {
    FakeDirectories host;
    host.configs["/home/sysop/x.conf"] = "[autoexec]\nmount c /dos/c\n";
    host.configs["/home/bbs/y.conf"] = "[autoexec]\nmount d /dos/d\n";
    // The names are expanded before the files are read: "~/x.conf" is found under
    // /home/sysop/x.conf, the key set above.
    const DriveTable table = driveTableFor({"~/x.conf", "~bbs/y.conf"}, {}, host);
    EXPECT_EQ(drivesOf(table), "C=/dos/c D=/dos/d");
    EXPECT_EQ(table.drives.at('C').origin, "~/x.conf:2") << "named as given";
}

TEST(DriveTable, TheListingNamesThePromptAndEachRemarkedLine) {
    const DriveTable table = tableOf("mount c /dos/c\nc:\ncd wc\nif 1==2 mount d /dos/d\nexit\necho\n");
    const std::vector<std::string> expected{
        "C: /dos/c  (dosbox.conf:4)\n",
        "prompt C:\\WC: where DOSBox stands when [autoexec] is done\n",
        "passed dosbox.conf:7: if 1==2 mount d /dos/d: its condition does not hold: DOSBox runs nothing of it\n",
        "not run dosbox.conf:9: echo: DOSBox never runs this line (an EXIT before it ends DOSBox's shell)\n",
    };
    EXPECT_EQ(driveListing(table), expected);
}

TEST(DriveTable, TheListingNamesEachDriveAndEachSkippedLine) {
    // The listing goes by letter with images and directories mixed, so D: stands between C: and E:
    // although it was mounted last; drivesOf would put it after them. There is no prompt line,
    // because no line here leaves DOSBox's own Z:.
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
