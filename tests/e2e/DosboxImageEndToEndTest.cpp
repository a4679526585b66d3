// The batch file written into a disk image and run from it by DOSBox: a
// hard-disk image partitioned by sfdisk with a FAT16 volume by mkfs.fat,
// the board's directories and the door put in by mtools, the typical run
// typed into the program with DOSBox's configuration (which imgmounts the
// image as D:) as its drive map, then fsck.fat and mtools check the image
// and DOSBox runs the file from it. The door, QX.BAT, records the directory
// it runs in and the configuration it was given on C:, a host folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/DosboxRun.h"
#include "support/FatImages.h"
#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TypedRun.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;

// DOSBox 0.74 reads no geometry from an image: the disk is 97 cylinders of
// 16 heads and 63 sectors, the partition from sector 2048 to its end.
constexpr int kCylinders = 97;
constexpr long kSectors = kCylinders * 16L * 63L;

// board.img in the run's directory: a partitioned disk of that geometry,
// FAT16 from sector 2048, holding \WC30\DOORS\QX and the door QX.BAT there,
// which writes where it runs and its argument into WHERE.TXT on the host
// drive `letter`.
test::MadeImage boardImage(const test::RunDirectory& dir, char letter) {
    const test::MadeImage image{dir.path() + "/board.img", 2048 * 512};
    const std::string make = "truncate -s " + std::to_string(kSectors * 512) + " '" + image.path +
                             "' && echo 'start=2048, type=6' | sfdisk -q '" + image.path + "' && mkfs.fat -F 16 --offset=2048 '" +
                             image.path + "' " + std::to_string((kSectors - 2048) / 2);
    EXPECT_EQ(test::runTool(make).status, 0);
    EXPECT_EQ(test::mtools(image, "mmd", "::WC30 ::WC30/DOORS ::WC30/DOORS/QX").status, 0);
    const std::string where = std::string(1, letter) + ":\\where.txt";
    test::writeBytes(dir.path() + "/QX.BAT", "@echo off\r\ncd > " + where + "\r\necho %1 >> " + where + "\r\n");
    EXPECT_EQ(test::mtools(image, "mcopy", "'" + dir.path() + "/QX.BAT' ::WC30/DOORS/QX/QX.BAT").status, 0);
    return image;
}

TEST(DosboxImageEndToEnd, TheFileWrittenIntoTheImageStartsTheDoorWhenDosboxMountsIt) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    test::RunDirectory dir("dosboximg");
    const std::string c = dir.path() + "/c";
    fs::create_directories(c);
    fs::create_directories(dir.beside("home"));
    const test::MadeImage image = boardImage(dir, 'c');
    ASSERT_FALSE(HasFailure()) << "board.img could not be made";
    const std::string config = dir.path() + "/dosbox.conf";
    std::ofstream(config) << test::kHeadlessAutoexec << "mount c c\n"
                          << "imgmount d board.img -t hdd -size 512,63,16," << kCylinders << "\n"
                          << "set WCNODEID=3\nd:\ncd \\WC30\ncall DOORX.BAT\nexit\n";

    test::TypedRun run;
    run.batchName = "d:\\wc30\\doorx";
    std::string why;
    ASSERT_EQ(test::typeAWholeRun(MERIDOX_BINARY, test::withTheConfiguration(dir), run, &why), 0)
        << why << test::readBytes(dir.beside("stderr"));

    const test::ToolRun fsck = test::fsckImage(image);
    EXPECT_EQ(fsck.status, 0) << fsck.output;
    EXPECT_EQ(test::mtypeFile(image, "::WC30/DOORX.BAT").output, test::kExampleTwoFile);
    const std::string said = test::readBytes(dir.beside("stderr"));
    EXPECT_NE(said.find("wrote D:\\WC30\\DOORX.BAT as board.img@1:\\WC30\\DOORX.BAT"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot write into"), std::string::npos) << said;
    // The door's directory was looked into inside the image: its program is
    // the batch file QX.BAT there, named by its DOS path.
    EXPECT_NE(said.find("the door's program is the batch file QX.BAT in D:\\WC30\\DOORS\\QX: DOS runs it without CALL"),
              std::string::npos) << said;
    const test::ToolRun listed = test::runTool("cd '" + dir.path() + "' && '" + MERIDOX_BINARY + "' --dosbox dosbox.conf --list-drives");
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.output.find("D: the disk image board.img, partition 1: FAT16, "), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find(" KB free  (dosbox.conf:"), std::string::npos) << listed.output;

    ASSERT_EQ(test::runDosbox(dir.path(), config, dir.beside("home")), 0) << test::readBytes(dir.beside("home") + "/dosbox.log");
    EXPECT_EQ(test::readBytes(c + "/WHERE.TXT"), "D:\\WC30\\DOORS\\QX\r\nQX3.CFG\r\n");
}

// Started outside every folder of the map, a batch name without a drive
// lands where DOSBox's prompt stands when [autoexec] is done: here on the
// image, C:\WC30 (IMGMOUNT C:, then C: and CD \WC30), not on the host
// folder mounted as E:. DOSBox then finds the file there and runs it.
TEST(DosboxImageEndToEnd, ANameWithoutADriveLandsWhereThePromptStandsOnTheImage) {
    if (!test::haveDosbox()) GTEST_SKIP() << "needs DOSBox (" << test::kDosbox << ")";
    test::RunDirectory dir("dosboxprompt");
    const std::string e = dir.path() + "/e";
    fs::create_directories(e);
    fs::create_directories(dir.beside("home"));
    const test::MadeImage image = boardImage(dir, 'e');
    ASSERT_FALSE(HasFailure()) << "board.img could not be made";
    const std::string config = dir.path() + "/dosbox.conf";
    std::ofstream(config) << test::kHeadlessAutoexec << "mount e e\n"
                          << "imgmount c board.img -t hdd -size 512,63,16," << kCylinders << "\n"
                          << "c:\ncd \\WC30\nset WCNODEID=3\ncall DOORX.BAT\nexit\n";

    test::TypedRun run;
    run.batchName = "doorx";
    run.doorPath = "c:\\wc30\\doors\\qx";
    run.boardPath = "c:\\wc30";
    std::string why;
    ASSERT_EQ(test::typeAWholeRun(MERIDOX_BINARY, test::withTheConfiguration(dir), run, &why), 0)
        << why << test::readBytes(dir.beside("stderr"));

    const std::string said = test::readBytes(dir.beside("stderr"));
    EXPECT_NE(said.find("wrote C:\\WC30\\DOORX.BAT as board.img@1:\\WC30\\DOORX.BAT"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(e + "/DOORX.BAT"));
    const test::ToolRun fsck = test::fsckImage(image);
    EXPECT_EQ(fsck.status, 0) << fsck.output;
    const std::string listed =
        test::runTool("cd '" + dir.path() + "' && '" + MERIDOX_BINARY + "' --dosbox dosbox.conf --list-drives").output;
    EXPECT_NE(listed.find("prompt C:\\WC30: where DOSBox stands when [autoexec] is done\n"), std::string::npos) << listed;

    ASSERT_EQ(test::runDosbox(dir.path(), config, dir.beside("home")), 0) << test::readBytes(dir.beside("home") + "/dosbox.log");
    EXPECT_EQ(test::readBytes(e + "/WHERE.TXT"), "C:\\WC30\\DOORS\\QX\r\nQX3.CFG\r\n");
}

}  // namespace
}  // namespace meridox
