// The command line of the real program: drives mapped to host directories
// (by --drive and from a DOSBox configuration), the current drive and
// directory, what is said on standard error after the run, --help, --version
// and usage errors, and a code page 437 terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/FatImages.h"
#include "support/FileBytes.h"
#include "support/PtySession.h"
#include "support/RunDirectory.h"
#include "support/TypedRun.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;
using test::PtySession;

using Answers = test::TypedRun;

class DriveMapEndToEnd : public ::testing::Test {
protected:
    // A directory beside the run directory, made with its parents.
    std::string place(const std::string& name) const {
        const std::string path = dir.beside(name);
        fs::create_directories(path);
        return path;
    }

    void start(std::vector<std::string> args, const std::string& workdir = {}) {
        test::PtyOptions o;
        o.workdir = workdir.empty() ? dir.path() : workdir;
        o.stderrPath = dir.beside("stderr");
        o.args = std::move(args);
        session = std::make_unique<PtySession>(MERIDOX_BINARY, o);
    }

    std::string errors() const { return test::readBytes(dir.beside("stderr")); }

    // --list-drives with these options: what it writes on standard output,
    // after status 0 and with the terminal not taken.
    std::string listDrives(std::vector<std::string> args) const {
        test::PtyOptions o;
        o.workdir = dir.path();
        o.stdoutPath = dir.beside("stdout");
        o.args = std::move(args);
        o.args.push_back("--list-drives");
        PtySession list(MERIDOX_BINARY, o);
        EXPECT_EQ(list.waitExit(), 0);
        list.settle(std::chrono::milliseconds{50});
        EXPECT_EQ(list.output(), "") << "the terminal is not taken";
        return test::readBytes(dir.beside("stdout"));
    }
    // The line about the file, before any warning.
    std::string fileLine() const {
        const std::string said = errors();
        return said.substr(0, said.find('\n') + 1);
    }
    const test::VtermScreen& screen() const { return session->screen(); }

    // The run with these answers, up to the Y at the confirmation.
    void typeTheRun(const Answers& a) {
        std::string why;
        ASSERT_TRUE(test::typeUpToTheConfirmation(*session, a, &why)) << why;
    }

    // A whole run that writes its file: the closing screens passed, status 0.
    void runThrough(const Answers& a) {
        typeTheRun(a);
        std::string why;
        ASSERT_TRUE(test::typeThroughTheClosingScreens(*session, &why)) << why;
        expectExit(0);
    }

    // A run ended by a file error: the report, a key, status 1.
    void runIntoTheReport(const Answers& a, std::string_view message) {
        typeTheRun(a);
        ASSERT_TRUE(session->waitForText("Hit any key to return to system")) << screen().dump();
        EXPECT_TRUE(screen().contains(message)) << screen().dump();
        session->pump(std::chrono::milliseconds{600});
        session->type("k");
        expectExit(1);
    }

    void expectExit(int status) {
        const auto code = session->waitExit();
        ASSERT_TRUE(code.has_value()) << screen().dump();
        EXPECT_EQ(*code, status) << errors();
    }

    test::RunDirectory dir{"drives"};
    std::unique_ptr<PtySession> session;
};

TEST_F(DriveMapEndToEnd, DriveCWritesBelowItsDirectoryAndSaysWhere) {
    const std::string c = place("c");
    fs::create_directory(c + "/WC");
    start({"--drive", "C=" + c});
    Answers a;
    a.batchName = "C:\\WC\\DOORX";
    runThrough(a);
    EXPECT_EQ(test::readBytes(c + "/WC/DOORX.BAT"), test::kExampleTwoFile);
    EXPECT_EQ(dir.names(), std::vector<std::string>{}) << "nothing in the current directory";
    const std::string said = errors();
    EXPECT_EQ(fileLine(), "meridox: wrote C:\\WC\\DOORX.BAT as " + c + "/WC/DOORX.BAT (69 bytes)\n");
    EXPECT_NE(said.find("warning: the door directory D:\\WC30\\DOORS\\QX is not on one of the drives C:\n"),
              std::string::npos)
        << "drive D: is not mapped\n" << said;
}

TEST_F(DriveMapEndToEnd, ShortOptionAndLowerCaseDriveWriteAtThatDrivesRoot) {
    const std::string d = place("d");
    start({"-d", "d=" + d});
    Answers a;
    a.batchName = "d:\\doorx";
    runThrough(a);
    EXPECT_EQ(test::readBytes(d + "/DOORX.BAT"), test::kExampleTwoFile);
}

TEST_F(DriveMapEndToEnd, ALetterThatIsNotMappedIsDeviceUnavailable) {
    const std::string d = place("d");
    start({"--drive=D=" + d});
    Answers a;
    a.batchName = "C:\\DOORX";
    runIntoTheReport(a, "Device unavailable in module KELDRIN");
    EXPECT_EQ(fs::is_empty(d), true);
    EXPECT_EQ(fileLine(), "meridox: could not write C:\\DOORX.BAT: Device unavailable: the drives are D:\n");
}

// Started in DIR/WC/SUB with C: = DIR: that is the current directory of C:.
TEST_F(DriveMapEndToEnd, TheCurrentDirectoryOnAMappedDriveIsWhereNamesStart) {
    const std::string c = place("c");
    fs::create_directories(c + "/WC/SUB");
    const struct {
        const char* typed;
        const char* lands;
    } cases[] = {
        {"\\WC\\DOORX", "/WC/DOORX.BAT"},
        {"NEXT", "/WC/SUB/NEXT.BAT"},
        {"..\\UP", "/WC/UP.BAT"},
    };
    for (const auto& cs : cases) {
        start({"--drive", "C=" + c}, c + "/WC/SUB");
        Answers a;
        a.batchName = cs.typed;
        runThrough(a);
        EXPECT_EQ(test::readBytes(c + cs.lands), test::kExampleTwoFile) << cs.typed;
        EXPECT_NE(errors().find(" as " + c + cs.lands + " "), std::string::npos) << cs.typed << ": " << errors();
    }
}

TEST_F(DriveMapEndToEnd, DosboxMountWithAQuotedDirectoryHoldingABlank) {
    const std::string d = place("my bbs");
    const std::string config = dir.beside("dosbox.conf");
    std::ofstream(config) << "[sdl]\nfullscreen=false\nmount c /nonexistent\n\n[autoexec]\n"
                          << "# drives\nMOUNT D \"" << d << "\" -t dir\nd:\n";
    start({"--dosbox", config});
    Answers a;
    a.batchName = "D:\\DOORX";
    runThrough(a);
    EXPECT_EQ(test::readBytes(d + "/DOORX.BAT"), test::kExampleTwoFile);
}

// A configuration as operators write them: options before and between the
// letter and the directory, a colon after the letter, echo off, a second
// mount of C: that DOSBox refuses, a CD-ROM that is not in, and the door
// and board on D: with every file the door needs. The file lands where
// DOSBox shows C:, nothing is warned of the door, and the skipped lines are
// named in the notes and in --list-drives.
TEST_F(DriveMapEndToEnd, ADosboxConfigurationAsDosboxReadsIt) {
    const std::string c = place("dos/c");
    const std::string d = place("dos/d");
    place("dos/other");
    fs::create_directories(d + "/WC30/DOORS/QX");
    for (const char* file : {"QX.EXE", "QX1.CFG", "QX2.CFG", "QX3.CFG", "QX4.CFG"}) {
        std::ofstream(d + "/WC30/DOORS/QX/" + file) << "x";
    }
    const std::string config = dir.beside("dosbox.conf");
    std::ofstream(config) << "[autoexec]\n@mount -t dir c " << c << "\nmount d: -freesize 500 \"" << d << "\"\n"
                          << "mount c " << dir.beside("dos/other") << "\nmount e /no/cdrom -t cdrom\nc:\n";
    start({"--dosbox", config});
    Answers a;
    a.batchName = "D:\\WC30\\DOORX";
    runThrough(a);
    EXPECT_EQ(test::readBytes(d + "/WC30/DOORX.BAT"), test::kExampleTwoFile);
    const std::string said = errors();
    EXPECT_EQ(fileLine(), "meridox: wrote D:\\WC30\\DOORX.BAT as " + d + "/WC30/DOORX.BAT (69 bytes)\n") << said;
    EXPECT_EQ(said.find("warning"), std::string::npos) << said;
    EXPECT_NE(said.find("meridox: note: " + config + ":4: mount c " + dir.beside("dos/other") +
                        ": drive C: is mounted already (DOSBox keeps the first)\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(config + ":5: mount e /no/cdrom -t cdrom: no such directory /no/cdrom"), std::string::npos)
        << said;

    const std::string listed = listDrives({"--dosbox", config});
    EXPECT_NE(listed.find("C: " + c + "  (" + config + ":2)\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("D: " + d + "  (" + config + ":3)\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("skipped " + config + ":4: "), std::string::npos) << listed;
}

// A configuration DOSBox-X wrote (its header comment) is read as DOSBox-X
// reads it: the file goes into the overlay DOSBox-X writes into, past the
// base folder's old copy, which stays; a drive mounted -ro is warned of.
TEST_F(DriveMapEndToEnd, ADosboxXConfigurationWritesIntoItsOverlay) {
    const std::string d = place("doors");
    const std::string overlay = place("ovl");
    const std::string e = place("ro");
    std::ofstream(d + "/DOORX.BAT") << "old";
    const std::string config = dir.beside("dosbox-x.conf");
    std::ofstream(config) << "# This is the configuration file for DOSBox-X 2026.08.02. (Please use the latest "
                             "version of DOSBox-X)\n[autoexec]\nmount d " << d << "\nmount d " << overlay
                          << " -t overlay\nmount e " << e << " -ro\n";
    start({"--dosbox", config});
    Answers a;
    a.batchName = "D:\\DOORX";
    runThrough(a);
    EXPECT_EQ(test::readBytes(overlay + "/DOORX.BAT"), test::kExampleTwoFile);
    EXPECT_EQ(test::readBytes(d + "/DOORX.BAT"), "old");

    start({"--dosbox", config});
    a.batchName = "E:\\DOORX";
    runThrough(a);
    EXPECT_NE(errors().find("meridox: warning: E: is mounted read-only (" + config +
                            ":5), which DOS cannot write on: DOS could not have written E:\\DOORX.BAT\n"),
              std::string::npos)
        << errors();

    const std::string listed = listDrives({"--dosbox", config});
    EXPECT_EQ(listed.substr(0, listed.find('\n') + 1), "dialect DOSBox-X: the header comment of " + config + "\n")
        << listed;
    EXPECT_NE(listed.find("D: " + d + "  (" + config + ":3), under the overlay " + overlay + ": DOSBox writes there\n"),
              std::string::npos)
        << listed;

    // Read as 0.74 reads it, the overlay line mounts nothing and -ro is no option.
    const std::string listed074 = listDrives({"--dosbox", config, "--dosbox-kind=0.74"});
    EXPECT_NE(listed074.find("D: " + d + "  (" + config + ":3)\n"), std::string::npos) << listed074;
    EXPECT_NE(listed074.find("E: " + e + "  (" + config + ":5)\n"), std::string::npos) << listed074;
    EXPECT_NE(listed074.find("skipped " + config + ":4: "), std::string::npos) << listed074;
}

// DOSBox-X with DOS 7 (VER SET 7.1 in [autoexec]) has long file names: the
// batch file named D:\Quest-Door\DOORX lands in the folder Quest-Door, as
// DOSBox-X then finds it, and the notes say why. Read as 0.74 reads it (or
// DOSBox-X with DOS 5), DOS looks for QUEST-DO.OR: no such folder.
TEST_F(DriveMapEndToEnd, DosboxXWithDos7WritesIntoAFoldersLongName) {
    const std::string d = place("doors");
    place("doors/Quest-Door");
    const std::string config = dir.beside("dosbox-x.conf");
    std::ofstream(config) << "[dos]\n[autoexec]\nver set 7.1\nmount d " << d << "\n";
    start({"--dosbox", config, "--dosbox-kind", "x"});
    Answers a;
    a.batchName = "D:\\Quest-Door\\DOORX";
    a.doorPath = "D:\\Quest-Door";
    runThrough(a);
    EXPECT_EQ(fileLine(), "meridox: wrote D:\\QUEST-DOOR\\DOORX.BAT as " + d + "/Quest-Door/DOORX.BAT (" +
                              std::to_string(test::readBytes(d + "/Quest-Door/DOORX.BAT").size()) + " bytes)\n");
    EXPECT_NE(errors().find("meridox: note: DOS has long file names here (DOS version 7.10 (ver set 7.1 at " + config +
                            ":3) with lfn=auto (the default))"),
              std::string::npos)
        << errors();
    // the door path is the same folder, found by its long name too
    EXPECT_EQ(errors().find("door directory D:\\QUEST-DOOR does not exist"), std::string::npos) << errors();
    EXPECT_NE(errors().find("nor QX.COM is in the door directory D:\\QUEST-DOOR\n"), std::string::npos) << errors();

    for (const char* kind : {"0.74", "x"}) {
        std::ofstream(config) << "[autoexec]\n" << (std::string(kind) == "x" ? "ver set 6.22\n" : "ver set 7.1\n")
                              << "mount d " << d << "\n";
        fs::remove(d + "/Quest-Door/DOORX.BAT");
        start({"--dosbox", config, "--dosbox-kind", kind});
        runIntoTheReport(a, "Path not found in module KELDRIN");
        EXPECT_EQ(fileLine(), "meridox: could not write D:\\QUEST-DOOR\\DOORX.BAT as " + d +
                                  "/QUEST-DO.OR/DOORX.BAT: Path not found: no directory " + d + "/QUEST-DO.OR\n")
            << kind;
        EXPECT_FALSE(fs::exists(d + "/Quest-Door/DOORX.BAT")) << kind;
    }
}

// A fork's IMGMOUNT -ro (and DOSBox-X's ":FILE") is an image DOS cannot
// write on: the file goes into it as for any image, and the notes and
// --list-drives say DOS could not have written it, as for MOUNT -ro. DOSBox
// 0.74 knows no -ro: it takes the word for another image, finds none, and
// mounts nothing.
TEST_F(DriveMapEndToEnd, AForksReadOnlyImageIsOneDosCannotWriteOn) {
    const test::MadeImage image{dir.beside("floppy.img"), 0};
    ASSERT_EQ(test::runTool("mkfs.fat -C -F 12 '" + image.path + "' 1440").status, 0);
    const std::string c = place("c");
    const std::string config = dir.beside("dosbox.conf");
    const auto listing = [&](const char* kind) { return listDrives({"--dosbox", config, "--dosbox-kind", kind}); };
    for (const char* line : {"imgmount a ", "imgmount a :"}) {
        std::ofstream(config) << "[autoexec]\nmount c " << c << "\n" << line << image.path << " -t floppy"
                              << (std::string(line).ends_with(":") ? "" : " -ro") << "\n";
        start({"--dosbox", config, "--dosbox-kind", "x"});
        Answers a;
        a.batchName = "A:\\DOORX";
        runThrough(a);
        EXPECT_EQ(test::mtypeFile(image, "::DOORX.BAT").output, test::kExampleTwoFile) << line;
        EXPECT_NE(errors().find("meridox: warning: A: is the disk image " + image.path + " mounted read-only (" + config +
                                ":3), which DOS cannot write on: DOS could not have written A:\\DOORX.BAT\n"),
                  std::string::npos)
            << errors();
        const std::string listed = listing("x");
        EXPECT_NE(listed.find("(" + config + ":3), mounted read-only: DOS cannot write on it"), std::string::npos)
            << listed;
    }
    std::ofstream(config) << "[autoexec]\nmount c " << c << "\nimgmount a " << image.path << " -t floppy -ro\n";
    const std::string as074 = listing("0.74");
    EXPECT_EQ(as074.find("A: "), std::string::npos) << as074;
    EXPECT_NE(as074.find("no such image -ro (DOSBox takes every word after the image for another image"), std::string::npos)
        << as074;
}

// Started in no mapped directory, a name without a drive is still a name on
// C:, at its root; and a configuration that mounts nothing is a usage error.
TEST_F(DriveMapEndToEnd, OutsideTheMapANameIsOnCAndAnEmptyMapIsRefused) {
    const std::string c = place("c");
    start({"--drive", "C=" + c});
    Answers a;
    a.batchName = "doorx";
    runThrough(a);
    EXPECT_EQ(test::readBytes(c + "/DOORX.BAT"), test::kExampleTwoFile);
    EXPECT_EQ(dir.names(), std::vector<std::string>{}) << "nothing in the host's directory";

    const std::string config = dir.beside("empty.conf");
    std::ofstream(config) << "[autoexec]\nmount c /no/such/dir\n";
    test::PtyOptions o;
    o.workdir = dir.path();
    o.stderrPath = dir.beside("stderr");
    o.args = {"--dosbox", config};
    PtySession refused(MERIDOX_BINARY, o);
    ASSERT_EQ(refused.waitExit(), 2);
    EXPECT_NE(errors().find(config + ": no DOS drive results from this configuration"), std::string::npos) << errors();
}

// --list-drives lists the lines of a configuration from which no drive
// results all the same, then says so and exits as a usage error does; the
// configuration named with "~" is the one in $HOME.
TEST_F(DriveMapEndToEnd, TheListingOfAConfigurationWithNoDriveSaysWhyAndExitsTwo) {
    place("home");
    std::ofstream(dir.beside("home") + "/x.conf") << "[autoexec]\nmount c /no/such/dir\nexit\nmount d /\n";
    test::PtyOptions o;
    o.workdir = dir.path();
    o.stdoutPath = dir.beside("stdout");
    o.stderrPath = dir.beside("stderr");
    o.environment = {"HOME=" + dir.beside("home")};
    o.args = {"--dosbox=~/x.conf", "--list-drives"};
    PtySession list(MERIDOX_BINARY, o);
    ASSERT_EQ(list.waitExit(), 2);
    EXPECT_EQ(test::readBytes(dir.beside("stdout")),
              "skipped ~/x.conf:2: mount c /no/such/dir: no such directory /no/such/dir (DOSBox mounts nothing for it)\n"
              "skipped ~/x.conf:4: mount d /: DOSBox never runs this line (an EXIT before it ends DOSBox's shell)\n");
    EXPECT_NE(errors().find("meridox: ~/x.conf: no DOS drive results from this configuration"), std::string::npos) << errors();
}

TEST_F(DriveMapEndToEnd, AFailedWriteNamesTheHostPathAndWhatIsMissing) {
    const std::string c = place("c");
    start({"--drive", "C=" + c});
    Answers a;
    a.batchName = "C:\\WC\\DOORX";
    runIntoTheReport(a, "Path not found in module KELDRIN");
    EXPECT_EQ(fileLine(), "meridox: could not write C:\\WC\\DOORX.BAT as " + c + "/WC/DOORX.BAT: Path not found: no directory " +
                            c + "/WC\n");
}

TEST_F(DriveMapEndToEnd, WarningsForADrivelessDoorPathAndAMissingDoorDirectory) {
    const std::string d = place("d");
    fs::create_directories(d + "/WC30");
    start({"--drive", "D=" + d});
    Answers a;
    a.batchName = "D:\\DOORX";
    a.doorPath = "wc30\\doors\\qx";
    runThrough(a);
    const std::string said = errors();
    EXPECT_EQ(said.rfind("meridox: wrote D:\\DOORX.BAT as " + d + "/DOORX.BAT (", 0), 0u) << said;
    EXPECT_NE(said.find("meridox: warning: the door path WC30\\DOORS\\QX has no drive letter and colon: the batch "
                        "file changes to drive W:"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("warning: the board directory"), std::string::npos) << "D:\\WC30 is there\n" << said;

    start({"--drive", "D=" + d});
    a.doorPath = "d:\\wc30\\doors\\qx";
    runThrough(a);
    EXPECT_NE(errors().find("meridox: warning: the door directory D:\\WC30\\DOORS\\QX does not exist on its drive\n"),
              std::string::npos)
        << errors();
}

// None of these takes the terminal: no escape sequence is written.
TEST_F(DriveMapEndToEnd, HelpVersionAndUsageErrorsLeaveTheTerminalAlone) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;  // on standard error, or for 0 on standard output
    } cases[] = {
        {{"--help"}, 0, "Usage: meridox [OPTION]..."},
        {{"-h"}, 0, "Usage: meridox [OPTION]..."},
        {{"--version"}, 0, "meridox 2.0"},
        {{"-V"}, 0, "meridox 2.0"},
        {{"--drive", "Q"}, 2, "meridox: --drive wants a drive letter"},
        {{"--drive", "C=/no/such/directory"}, 2, "no such directory /no/such/directory"},
        {{"--dosbox", "/no/such/file.conf"}, 2, "cannot read the DOSBox configuration /no/such/file.conf"},
        {{"--charset", "ebcdic"}, 2, "unknown character set 'ebcdic'"},
        {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"DOORX"}, 2, "takes no operands"},
        {{"--drive"}, 2, "needs a value"},
    };
    for (const auto& c : cases) {
        test::PtyOptions o;
        o.workdir = dir.path();
        o.stdoutPath = dir.beside("stdout");
        o.stderrPath = dir.beside("stderr");
        o.args = c.args;
        PtySession run(MERIDOX_BINARY, o);
        const auto code = run.waitExit();
        ASSERT_TRUE(code.has_value()) << c.args[0];
        EXPECT_EQ(*code, c.status) << c.args[0];
        run.settle(std::chrono::milliseconds{50});
        EXPECT_EQ(run.output(), "") << c.args[0] << ": the terminal was written to";
        const std::string said = test::readBytes(dir.beside(c.status == 0 ? "stdout" : "stderr"));
        EXPECT_NE(said.find(c.said), std::string::npos) << c.args[0] << ": " << said;
        if (c.status == 2) {
            EXPECT_NE(said.find("Try 'meridox --help'"), std::string::npos) << said;
        }
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << c.args[0];
    }
}

// A code page 437 terminal: cells go out as their bytes (the form's shade as
// B1), never as UTF-8, and a typed byte 82 is the character of code 130.
TEST_F(DriveMapEndToEnd, CodePage437TerminalGetsAndGivesCodePageBytes) {
    start({"--charset", "cp437"});
    Answers a;
    a.batchName = "doorx";
    a.exeName = "q\x82x";
    typeTheRun(a);
    ASSERT_TRUE(session->waitForText("One moment please")) << screen().dump();
    const std::string& out = session->output();
    EXPECT_NE(out.find(std::string(79, '\xB1')), std::string::npos) << "the form's shade row as code page bytes";
    EXPECT_EQ(out.find("\xE2\x96\x92"), std::string::npos) << "the shade in UTF-8";
    EXPECT_EQ(out.find("\xE2\x95"), std::string::npos) << "a double line in UTF-8";
    EXPECT_EQ(out.find("\xC3\xA9"), std::string::npos) << "e acute in UTF-8";
    std::string why;
    ASSERT_TRUE(test::typeThroughTheClosingScreens(*session, &why)) << why;
    expectExit(0);
    EXPECT_EQ(dir.read("DOORX.BAT"),
              "@ECHO OFF\r\nD:\r\nCD\\WC30\\DOORS\\QX\r\nQ\x82X QX%WCNODEID%.CFG\r\nD:\r\nCD\\WC30\r\n\r\n");
}

}  // namespace
}  // namespace meridox
