// The drives DOSBox 0.74 really has when its [autoexec] is done, against
// the program's --list-drives on the same configuration: each row of the
// table is a configuration in the batch language boards use, run by the
// real DOSBox headless, which then lists its drives ("mount" with no
// arguments) and where its prompt stands ("cd") into files on C:, and
// exits. A row whose DOSBox never reaches the end of [autoexec] (its EXIT
// comes first) writes no list.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/DosboxRun.h"
#include "support/PtySession.h"
#include "support/RunDirectory.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// A FAT volume's boot sector with a BIOS parameter block DOSBox can read,
// after the jump that tells DOS the block is there.
void bootSector(std::string& image, std::size_t at) {
    image[at] = '\xEB';
    image[at + 1] = '\x3C';
    image[at + 2] = '\x90';
    const unsigned char bpb[] = {0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x08, 0xF8, 0x09, 0x00};
    for (std::size_t i = 0; i < sizeof bpb; ++i) image[at + 11 + i] = static_cast<char>(bpb[i]);
    image[at + 510] = '\x55';
    image[at + 511] = '\xAA';
}

// A hard-disk image of 8 cylinders of 16 heads and 63 sectors: a FAT volume
// from its first sector (no partition table, which DOSBox 0.74 cannot
// mount), or a partition table whose first entry starts at sector 63.
void writeImage(const std::string& path, bool partitioned) {
    std::string image(8 * 16 * 63 * 512, '\0');
    if (partitioned) {
        image[446 + 4] = 0x06;
        image[446 + 8] = 63;
        image[446 + 13] = 0x08;
        image[510] = '\x55';
        image[511] = '\xAA';
        bootSector(image, 63 * 512);
    } else {
        bootSector(image, 0);
    }
    std::ofstream(path, std::ios::binary) << image;
}

// The drives as "C=c D=doors(ro) E=image:raw.img", the run directory taken
// off; then " prompt=C:\WC".
struct Drives {
    std::string drives;
    std::string prompt;
};

std::string relative(std::string path, const std::string& root) {
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path.starts_with(root + "/") ? path.substr(root.size() + 1) : path;
}

// DOSBox's own list: "C      local directory /x/c/      C_DRIVE", "E      CDRom /x/cd/ ...",
// "D      fatDrive /x/disk.img ...", Z: its own.
Drives dosboxDrives(const std::string& list, const std::string& where, const std::string& root) {
    Drives out;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        // The rule under the heading fills its line, with no line end.
        line.erase(0, line.find_first_not_of('-'));
        if (line.size() < 8 || line[0] < 'A' || line[0] > 'Y' || line[1] != ' ') continue;
        std::istringstream words(line.substr(1));
        std::string kind, path;
        words >> kind;
        if (kind == "local") words >> kind;  // "local directory"
        words >> path;
        std::string entry = std::string(1, line[0]) + "=";
        if (kind.empty()) {
            entry += "image:";  // 0.74 lists a FAT image's drive with no type and no name
        } else if (kind == "fatDrive" || kind == "isoDrive") {
            entry += "image:" + relative(path, root);
        } else {
            entry += relative(path, root) + (kind == "CDRom" ? "(ro)" : "");
        }
        out.drives += (out.drives.empty() ? "" : " ") + entry;
    }
    out.prompt = where.substr(0, where.find_first_of("\r\n"));
    return out;
}

// The program's --list-drives: "C: /x/c  (origin)...", "D: the disk image
// /x/disk.img  (origin)...", "prompt C:\WC: ..."; a prompt not on a drive of
// the table is DOSBox's Z:\.
Drives programDrives(const std::string& listing, const std::string& root) {
    Drives out{"", "Z:\\"};
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("prompt ")) {
            out.prompt = line.substr(7, line.find(": where") - 7);
            continue;
        }
        if (line.size() < 4 || line[1] != ':' || line[2] != ' ') continue;
        const std::string rest = line.substr(3, line.find("  (") - 3);
        std::string entry = std::string(1, line[0]) + "=";
        if (rest.starts_with("the disk image ")) {
            // The image's path, before what the listing says of its volume
            // (", partition 1: FAT12, ...", ": FAT16, ...").
            const std::string image = rest.substr(15);
            entry += "image:" + relative(image.substr(0, std::min(image.find(", partition "), image.find(": "))), root);
        } else {
            entry += relative(rest, root) + (line.find(", a CD-ROM") != std::string::npos ? "(ro)" : "");
        }
        out.drives += (out.drives.empty() ? "" : " ") + entry;
    }
    return out;
}

// The drives as DOSBox's list can show them: an image without its name.
std::string withoutImageNames(const std::string& drives) {
    std::istringstream words(drives);
    std::string out;
    for (std::string word; words >> word;) {
        if (const std::size_t at = word.find("=image:"); at != std::string::npos) word.resize(at + 7);
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

std::string upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

class DosboxDrives : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
        for (const char* d : {"c/WC", "doors", "bbs/WC/DOORS", "node1", "cd", "home"}) fs::create_directories(root() + "/" + d);
        std::ofstream(root() + "/c/MOUNTS.BAT") << "@echo off\r\nmount d " << root() << "/doors\r\n";
        writeImage(root() + "/hdd.img", false);
        writeImage(root() + "/disk.img", true);
    }
    std::string root() const { return dir.path(); }

    // The row's configuration (@ROOT@ the run directory) as both read it.
    void check(const char* what, const std::string& autoexec, const char* drives, const char* prompt) {
        SCOPED_TRACE(what);
        const std::string config = root() + "/dosbox.conf";
        std::ofstream(config) << test::kHeadlessAutoexec << replaced(autoexec, "@ROOT@", root());
        fs::remove(root() + "/c/DRIVES.TXT");
        fs::remove(root() + "/c/WHERE.TXT");

        test::PtyOptions o;
        o.workdir = root();
        o.stdoutPath = dir.beside("stdout");
        o.args = {"--dosbox", config, "--list-drives"};
        test::PtySession list(MERIDOX_BINARY, o);
        ASSERT_EQ(list.waitExit(), 0);
        const std::string listed = test::readBytes(dir.beside("stdout"));
        const Drives program = programDrives(listed, root());
        EXPECT_EQ(program.drives, drives) << listed;
        EXPECT_EQ(upper(program.prompt), prompt) << listed;

        const int status = test::runDosbox(root(), config, root() + "/home", 60,
                                           {"mount > c:\\drives.txt", "cd > c:\\where.txt", "exit"});
        ASSERT_EQ(status, 0) << test::readBytes(root() + "/home/dosbox.log");
        if (autoexec.find("\nexit\n") != std::string::npos) {
            EXPECT_FALSE(fs::exists(root() + "/c/DRIVES.TXT")) << "DOSBox ended at the configuration's EXIT";
            return;
        }
        const Drives real = dosboxDrives(test::readBytes(root() + "/c/DRIVES.TXT"), test::readBytes(root() + "/c/WHERE.TXT"), root());
        EXPECT_EQ(real.drives, withoutImageNames(drives)) << test::readBytes(root() + "/c/DRIVES.TXT");
        EXPECT_EQ(real.prompt, prompt);
    }

    test::RunDirectory dir{"dosboxdrives"};
};

TEST_F(DosboxDrives, TheBatchLanguageAsDosboxRunsIt) {
    const struct {
        const char* what;
        const char* autoexec;
        const char* drives;
        const char* prompt;
    } rows[] = {
        {"goto passes over a mount", "mount c @ROOT@/c\ngoto newdoors\nmount d @ROOT@/bbs/WC/DOORS\n:newdoors\nmount d @ROOT@/doors\n",
         "C=c D=doors", "Z:\\"},
        {"set, %NAME% and if", "set HOMEBBS=@ROOT@\nmount c %HOMEBBS%/c\nset NODE=1\nif \"%NODE%\"==\"1\" mount d @ROOT@/node1\n"
                               "if \"%NODE%\"==\"2\" mount e @ROOT@/doors\n",
         "C=c D=node1", "Z:\\"},
        {"an unset variable", "mount c @ROOT@/c\nif \"%NODE%\"==\"1\" mount d @ROOT@/node1\nif \"%NODE%\"==\"\" mount e @ROOT@/doors\n",
         "C=c E=doors", "Z:\\"},
        {"DOSBox's own PATH and COMSPEC", "mount c @ROOT@/c\nif %PATH%==Z:\\ mount d @ROOT@/doors\nif %COMSPEC%==Z:\\COMMAND.COM mount e @ROOT@/node1\n",
         "C=c D=doors E=node1", "Z:\\"},
        {"config -securemode", "mount c @ROOT@/c\nconfig -securemode\nmount i @ROOT@/doors\nimgmount j @ROOT@/disk.img\n", "C=c",
         "Z:\\"},
        {"exit", "mount c @ROOT@/c\nexit\nmount g @ROOT@/doors\n", "C=c", "Z:\\"},
        {"lh and loadhigh", "mount c @ROOT@/c\nlh mount l @ROOT@/doors\nloadhigh mount m @ROOT@/node1\n", "C=c L=doors M=node1",
         "Z:\\"},
        {"call of a batch file on C:", "mount c @ROOT@/c\ncall c:\\mounts.bat\n", "C=c D=doors", "Z:\\"},
        {"a section 0.74 does not know", "mount c @ROOT@/c\n[fancy]\nmount d @ROOT@/doors\n[ipx]\nmount e @ROOT@/node1\n",
         "C=c D=doors", "Z:\\"},
        {"imgmount of an unpartitioned image", "mount c @ROOT@/c\nimgmount d @ROOT@/hdd.img\nmount d @ROOT@/doors\n", "C=c D=doors",
         "Z:\\"},
        {"imgmount of a partitioned image", "mount c @ROOT@/c\nimgmount d @ROOT@/disk.img\nmount d @ROOT@/doors\n",
         "C=c D=image:disk.img", "Z:\\"},
        {"imgmount of a directory", "mount c @ROOT@/c\nimgmount p @ROOT@/doors\n", "C=c", "Z:\\"},
        {"if exist through the drives mounted so far", "mount c @ROOT@/c\nif exist c:\\mounts.bat mount d @ROOT@/doors\n"
                                                       "if not exist c:\\none.bat mount e @ROOT@/node1\nif exist d:\\none mount f @ROOT@/cd\n",
         "C=c D=doors E=node1", "Z:\\"},
        {"if errorlevel with no program failed", "mount c @ROOT@/c\nif errorlevel 1 mount d @ROOT@/doors\nif not errorlevel 1 mount e @ROOT@/node1\n"
                                                 "if errorlevel 256 mount f @ROOT@/cd\nif errorlevel 1000 mount g @ROOT@/cd\n",
         "C=c E=node1 F=cd", "Z:\\"},
        {"the prompt: its last drive and directory", "mount c @ROOT@/c\nmount d @ROOT@/doors\nc:\ncd \\WC\nd:\nc:\n", "C=c D=doors",
         "C:\\WC"},
        {"the prompt on a CD-ROM", "mount c @ROOT@/c\nmount e @ROOT@/cd -t cdrom\ne:\n", "C=c E=cd(ro)", "E:\\"},
        {"a loop left by a variable", "mount c @ROOT@/c\nset N=\n:again\nif \"%N%\"==\"xx\" goto done\nset N=%N%x\ngoto again\n:done\n"
                                       "mount d @ROOT@/doors\n",
         "C=c D=doors", "Z:\\"},
    };
    for (const auto& row : rows) check(row.what, row.autoexec, row.drives, row.prompt);
}

}  // namespace
}  // namespace meridox
