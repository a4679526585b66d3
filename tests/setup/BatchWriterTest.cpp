/*
 * Follows the set-up answers on their way to a batch file on disk. Deriving splits the door and
 * board paths into drive and directory and picks the restart command; composing turns the answers
 * into the text of the file; writing shows the creation screen and then stores that text. The
 * first tests compare strings only, while the WriteBatchFileTest cases run in a scratch directory
 * and look at both the screen and the files left there. Deriving belongs after the last change to
 * the answers, since composing works with the derived fields.
 */
#include "setup/BatchWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dos/RunError.h"
#include "support/ScratchDir.h"
#include "support/FaultyFileSystem.h"
#include "support/InScratchDir.h"
#include "support/ScreenPieces.h"
#include "support/ScriptedHost.h"
#include "support/TypicalRun.h"
#include "support/WorkedExamples.h"

namespace meridox {
namespace {

using test::ScratchDir;

// The answers of the two worked examples as the confirmation leaves them;
// the second is the typical run.
SetupAnswers example1() { return test::exampleOneAnswers(); }

SetupAnswers example2() { return test::typical::confirmedAnswers(); }

// Takes its own copy, so the derived fields do not reach the caller's answers. Tests that look at
// those fields call deriveBatchFields themselves.
std::string composed(SetupAnswers answers) {
    deriveBatchFields(answers);
    return composeBatchFile(answers);
}

// Spelling the bytes as numbers keeps the expected files independent of string escapes and
// line-ending conventions.
std::string hexBytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

// The files of the two worked examples, byte by byte.
std::string example1File() {
    return hexBytes({
        0x40, 0x45, 0x43, 0x48, 0x4F, 0x20, 0x4F, 0x46, 0x46, 0x0D, 0x0A,                          //
        0x43, 0x3A, 0x0D, 0x0A,                                                                    //
        0x43, 0x44, 0x5C, 0x57, 0x43, 0x5C, 0x44, 0x4F, 0x4F, 0x52, 0x53, 0x5C, 0x51, 0x58, 0x0D, 0x0A,  //
        0x51, 0x58, 0x20, 0x51, 0x58, 0x2E, 0x43, 0x46, 0x47, 0x0D, 0x0A,                          //
        0x43, 0x3A, 0x0D, 0x0A,                                                                    //
        0x43, 0x44, 0x5C, 0x57, 0x43, 0x0D, 0x0A,                                                  //
        0x43, 0x41, 0x54, 0x0D, 0x0A,
    });
}

std::string example2File() {
    return hexBytes({
        0x40, 0x45, 0x43, 0x48, 0x4F, 0x20, 0x4F, 0x46, 0x46, 0x0D, 0x0A,  //
        0x44, 0x3A, 0x0D, 0x0A,                                            //
        0x43, 0x44, 0x5C, 0x57, 0x43, 0x33, 0x30, 0x5C, 0x44, 0x4F, 0x4F, 0x52, 0x53, 0x5C, 0x51, 0x58,
        0x0D, 0x0A,  //
        0x51, 0x58, 0x20, 0x51, 0x58, 0x25, 0x57, 0x43, 0x4E, 0x4F, 0x44, 0x45, 0x49, 0x44, 0x25, 0x2E,
        0x43, 0x46, 0x47, 0x0D, 0x0A,                       //
        0x44, 0x3A, 0x0D, 0x0A,                             //
        0x43, 0x44, 0x5C, 0x57, 0x43, 0x33, 0x30, 0x0D, 0x0A,  //
        0x0D, 0x0A,
    });
}

TEST(BatchWriterTest, WorkedExampleOneByteForByte) {
    // The expected bytes are checked for length and against the shared text before the composer is
    // tried, so a slip in the table stops the test here instead of looking like a composer error.
    ASSERT_EQ(example1File().size(), 58u);
    ASSERT_EQ(example1File(), test::kExampleOneFile);  // the text the other tests expect
    EXPECT_EQ(composed(example1()), example1File());
}

TEST(BatchWriterTest, WorkedExampleTwoByteForByte) {
    // The same guard as in the first example, with this file's own length.
    ASSERT_EQ(example2File().size(), 69u);
    ASSERT_EQ(example2File(), test::kExampleTwoFile);
    EXPECT_EQ(composed(example2()), example2File());
}

// The node count is compared as text, not as a number: "01", "1.0" and " 1" all equal one in
// value, yet they get the %WCNODEID% form, as does an empty count.
TEST(BatchWriterTest, ConfigurationLineIsPlainOnlyForNodeCountExactlyOne) {
    struct Case {
        std::string_view nodeCount;
        std::string_view line4;
    };
    const Case cases[] = {
        {"1", "QX QX.CFG\r\n"},           {"01", "QX QX%WCNODEID%.CFG\r\n"}, {"1.0", "QX QX%WCNODEID%.CFG\r\n"},
        {"2", "QX QX%WCNODEID%.CFG\r\n"}, {"4", "QX QX%WCNODEID%.CFG\r\n"},  {"", "QX QX%WCNODEID%.CFG\r\n"},
        {" 1", "QX QX%WCNODEID%.CFG\r\n"},
    };
    for (const auto& c : cases) {
        auto answers = example1();
        answers.nodeCount = std::string(c.nodeCount);
        const std::string file = composed(answers);
        // The searched text starts with the line end before the door's drive line and runs on to
        // the board's drive line, which pins the place of the configuration line as well as its
        // wording.
        EXPECT_NE(file.find("\r\nC:\r\nCD\\WC\\DOORS\\QX\r\n" + std::string(c.line4) + "C:\r\n"), std::string::npos)
            << "nodeCount '" << c.nodeCount << "': " << file;
    }
}

// The board version is also matched as text, so "01" does not count as "1". Without a restart
// command the last line is still written, but empty, which is why those files end in two line ends
// in a row.
TEST(BatchWriterTest, LastLineIsCatOnlyForBoardVersionOne) {
    struct Case {
        std::string_view boardVersion;
        std::string_view restart;
        std::string_view ending;
    };
    const Case cases[] = {
        {"1", "CAT", "\\WC\r\nCAT\r\n"},
        {"2", "", "\\WC\r\n\r\n"},
        {"", "", "\\WC\r\n\r\n"},
        {"01", "", "\\WC\r\n\r\n"},
    };
    for (const auto& c : cases) {
        auto answers = example1();
        answers.boardVersion = std::string(c.boardVersion);
        // Derived again after the version was changed; otherwise the restart command would not
        // follow the new version.
        deriveBatchFields(answers);
        EXPECT_EQ(answers.restartCommand, c.restart) << c.boardVersion;
        const std::string file = composeBatchFile(answers);
        EXPECT_TRUE(file.ends_with(c.ending)) << c.boardVersion << ": " << file;
    }
    // Example 1 on a board other than Wildcat 1.xx/2.xx loses only its CAT.
    auto other = example1();
    other.boardVersion = "2";
    const std::string withCat = example1File();
    // The five bytes cut off are CAT and its line end. An empty line takes their place, so 58
    // bytes become 58 - 5 + 2 = 55.
    EXPECT_EQ(composed(other), withCat.substr(0, withCat.size() - 5) + "\r\n");
}

// The split goes by position and does not look for a colon. "\DOORS\QX" gives the drive "\", loses
// its D as the second character and keeps "OORS\QX" as the directory.
TEST(BatchWriterTest, PathSplitTakesTheFirstCharacterAndTheThirdOn) {
    struct Case {
        std::string_view path;
        std::string_view drive;
        std::string_view dir;
    };
    const Case cases[] = {
        {"D:\\WC30\\DOORS\\QX", "D", "\\WC30\\DOORS\\QX"},
        {"D:", "D", ""},
        {"\\DOORS\\QX", "\\", "OORS\\QX"},
        {"C:\\WC\\", "C", "\\WC\\"},
        {"C:.", "C", "."},
        {"DX\\WC", "D", "\\WC"},  // the second character is dropped unseen
        {"D", "D", ""},           // shorter than two: a drive and no directory
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const PathParts parts = splitPath(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.dir, c.dir) << c.path;
    }
}

// The drive line is the drive and a colon, the next line is CD with the directory joined on
// without a blank. Odd paths are carried through, not rejected: an empty one yields ":" and a bare
// "CD".
TEST(BatchWriterTest, DriveAndDirectoryLinesFollowTheSplitUpperCased) {
    struct Case {
        std::string_view doorPath;
        std::string_view lines2and3;
    };
    const Case cases[] = {
        {"D:", "D:\r\nCD\r\n"},
        {"\\DOORS\\QX", "\\:\r\nCDOORS\\QX\r\n"},
        {"C:\\WC\\", "C:\r\nCD\\WC\\\r\n"},
        {"d:\\wc30\\doors\\qx", "D:\r\nCD\\WC30\\DOORS\\QX\r\n"},
        {"D", "D:\r\nCD\r\n"},
        {"", ":\r\nCD\r\n"},
    };
    for (const auto& c : cases) {
        auto answers = example2();
        answers.doorPath = std::string(c.doorPath);
        // With both paths equal, the same pair of lines must appear before and after the
        // configuration line, so one expected text serves for both.
        answers.boardPath = std::string(c.doorPath);
        const std::string file = composed(answers);
        // The whole file is compared. The single line end at its close is the empty last line, as
        // example 2 has no restart command.
        const std::string want = "@ECHO OFF\r\n" + std::string(c.lines2and3) + "QX QX%WCNODEID%.CFG\r\n" +
                                 std::string(c.lines2and3) + "\r\n";
        EXPECT_EQ(file, want) << c.doorPath;
    }
}

// Paths are upper-cased on their way into the file, but the program and configuration names are
// not: "qx" and "Qx" keep their case, and a byte above 127 passes through unchanged.
TEST(BatchWriterTest, NamesAreWrittenAsStoredAndNothingFollowsTheLastLine) {
    auto answers = example2();
    answers.exeName = "qx";
    answers.cfgName = "Qx\x84";
    const std::string file = composed(answers);
    EXPECT_NE(file.find("\r\nqx Qx\x84%WCNODEID%.CFG\r\n"), std::string::npos);
    // No end-of-file character, 0x1A, is added to the text.
    EXPECT_EQ(file.find('\x1A'), std::string::npos);
    EXPECT_TRUE(file.ends_with("CD\\WC30\r\n\r\n"));
}

// The drive is stored without its colon and the directory with its leading backslash, so whatever
// uses these fields has to supply the colon itself.
TEST(BatchWriterTest, DerivedFieldsAreStoredInTheAnswers) {
    auto answers = example2();
    deriveBatchFields(answers);
    EXPECT_EQ(answers.doorDrive, "D");
    EXPECT_EQ(answers.doorDir, "\\WC30\\DOORS\\QX");
    EXPECT_EQ(answers.boardDrive, "D");
    EXPECT_EQ(answers.boardDir, "\\WC30");
    EXPECT_EQ(answers.restartCommand, "");
}

// writeBatchFile in a scratch directory that is the current directory.
class WriteBatchFileTest : public test::InScratchDir {
protected:
    // These two read the console's own cells, so they see a drawing whether or not it has reached
    // the host.
    std::string row(int r) const { return test::rowText(console.cells(), r); }
    std::uint8_t attr(int r, int c) const { return console.cells().at(r, c).attr; }

    // Declared ahead of the console, which is built on it.
    test::ScriptedHost host;
    TextConsole console{host};
};

// Covers one whole successful run: the bytes on disk, the derived fields, the screen left up and
// the cursor.
TEST_F(WriteBatchFileTest, WritesTheFileAndLeavesTheCreationScreenUp) {
    console.setColour(3, 0);  // the confirmation's pair
    auto answers = example2();
    writeBatchFile(console, answers, files);

    EXPECT_EQ(ScratchDir::read(dir / "DOORX.BAT"), example2File());
    EXPECT_EQ(ScratchDir::read(dir / "DOORX.BAT").size(), 69u);
    // The caller passes underived answers; writeBatchFile derives the fields itself and leaves
    // them in the caller's object.
    EXPECT_EQ(answers.doorDir, "\\WC30\\DOORS\\QX");

    // The 30 blanks, 18 characters and 32 blanks make up the full 80 columns, so nothing else may
    // be on the row.
    EXPECT_EQ(row(10), std::string(30, ' ') + "CREATING DOORX.BAT" + std::string(32, ' '));
    EXPECT_EQ(row(12), std::string(31, ' ') + "One moment please" + std::string(32, ' '));
    EXPECT_EQ(attr(10, 31), Attribute::make(15, 0, false));
    EXPECT_EQ(attr(10, 38), Attribute::make(15, 0, false));
    EXPECT_EQ(attr(10, 39), Attribute::make(3, 0, false));  // never written: the clear's blank
    EXPECT_EQ(attr(10, 40), Attribute::make(9, 0, false));
    EXPECT_EQ(attr(10, 48), Attribute::make(9, 0, false));
    EXPECT_EQ(attr(12, 32), Attribute::make(10, 0, false));
    EXPECT_EQ(attr(12, 48), Attribute::make(10, 0, false));
    for (int r : {1, 9, 11, 13, 22, 25}) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(attr(1, 1), Attribute::make(3, 0, false));
    EXPECT_EQ(console.cursorRow(), 13);
    EXPECT_EQ(console.cursorCol(), 1);
    EXPECT_EQ(host.waits(), 0);  // no key is taken here
    EXPECT_EQ(test::penInForce(console, host), Attribute::make(10, 0, false));
}

TEST_F(WriteBatchFileTest, ExistingLongerFileIsReplacedWithExactlyTheNewBytes) {
    // The old file has 301 bytes against 58 new ones, so any tail that was not cut off would show
    // up in the comparison.
    ScratchDir::write(dir / "QXDOOR.BAT", std::string(300, 'x') + "\x1A");
    auto answers = example1();
    writeBatchFile(console, answers, files);
    EXPECT_EQ(ScratchDir::read(dir / "QXDOOR.BAT"), example1File());
    // The batch file is the only entry, so no temporary or backup copy is left beside it.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"QXDOOR.BAT"});
}

// The directory exists in lower case while the batch name gives it in upper case; the file must
// land in that directory.
TEST_F(WriteBatchFileTest, BatchNameWithDirectoryLandsThere) {
    ASSERT_TRUE(std::filesystem::create_directory(dir / "wc"));
    auto answers = example2();
    answers.batchName = "WC\\DOORX.BAT";
    writeBatchFile(console, answers, files);
    EXPECT_EQ(ScratchDir::entries(dir / "wc"), std::vector<std::string>{"DOORX.BAT"});
    EXPECT_EQ(row(10).substr(30, 21), "CREATING WC\\DOORX.BAT");
}

// On a slow drive the operator looks at the creation screen while the file
// is written: it has been handed to the console host (not only drawn into
// the screen model) before the file layer looks at a single name.
TEST_F(WriteBatchFileTest, CreationScreenIsShownBeforeTheFileIsTouched) {
    // Stands in for the file system and copies the host's rows when the current directory is first
    // asked for, which happens while the file name is being resolved. Later calls find the list
    // filled and leave it alone, so the rows are those of the first look.
    struct Watching : test::SystemFileSystem {
        const test::ScriptedHost* shown = nullptr;
        std::vector<std::string> rowsAtFirstLook;
        FileFault currentDirectory(std::string& path) override {
            if (rowsAtFirstLook.empty()) {
                for (int r : {10, 12}) rowsAtFirstLook.push_back(shown->row(r));
            }
            // The real answer is passed on, so the write goes ahead as usual.
            return test::SystemFileSystem::currentDirectory(path);
        }
    } watching;
    test::SystemFileHost watched(watching);
    // Must be set before the write, because the override reads the screen through this pointer.
    watching.shown = &host;
    auto answers = example2();
    writeBatchFile(console, answers, watched);
    // If the current directory was never asked for, the list is empty; stopping here keeps the
    // lines below from indexing into it.
    ASSERT_EQ(watching.rowsAtFirstLook.size(), 2u) << "the name was resolved without the current directory";
    EXPECT_EQ(watching.rowsAtFirstLook[0].substr(30, 18), "CREATING DOORX.BAT");
    EXPECT_EQ(watching.rowsAtFirstLook[1].substr(31, 17), "One moment please");
}

TEST_F(WriteBatchFileTest, FileLayerFailureRaisesItsNumberWithTheScreenUp) {
    // The first three names break the 8.3 form: nine characters before the dot, nothing before the
    // dot, and two dots. The other two are well formed but name a missing directory and an
    // unavailable drive, and each kind has its own error number.
    const struct {
        std::string batchName;
        int number;
    } cases[] = {
        {"ABCDEFGHI.BAT", kBadFileName},
        {".BAT", kBadFileName},
        {"A.B.BAT", kBadFileName},
        {"NOSUCH\\X.BAT", kPathNotFound},
        {"E:X.BAT", kDeviceUnavailable},
    };
    for (const auto& c : cases) {
        auto answers = example2();
        answers.batchName = c.batchName;
        try {
            writeBatchFile(console, answers, files);
            // Reached only when the write returns normally. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << c.batchName << ": no error";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number(), c.number) << c.batchName;
        }
        // "CREATING " takes nine characters, and the name after it is this case's own, so the
        // screen was drawn before the error was raised.
        EXPECT_EQ(row(10).substr(30, 9 + c.batchName.size()), "CREATING " + c.batchName);
    }
    // Wraps the fixture's file system and makes the write step report a full disk, which tests
    // that error without filling a real one.
    test::FaultyFileSystem fullDisk(fileSystem, FileStep::Write, FileFault::NoSpace);
    test::SystemFileHost full(fullDisk);
    auto answers = example2();
    try {
        writeBatchFile(console, answers, full);
        ADD_FAILURE() << "disk full: no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kDiskFull);
    }
    // None of the failures above, the full disk included, may leave a file behind, not even an
    // empty or partly written one.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace meridox
