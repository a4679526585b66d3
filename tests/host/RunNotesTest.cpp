/*
 * Checks the lines told after a run: whether the batch file was written, and what DOS would make
 * of it. Most tests start from a record, answers and drives that bring no warning, change one
 * thing, and compare the lines from runNotes, where the line about the file comes first and the
 * warnings follow. TableDrives answers the lookups from tables, so no real directory is touched.
 * The last tests cover RecordingFileHost, which fills in such a record while it passes calls on to
 * another file host.
 */
#include "host/RunNotes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dos/RunError.h"
#include "support/TypicalRun.h"

namespace meridox {
namespace {

// Drives as a table: the DOS directories that exist (by their host paths)
// and the files in them.
struct TableDrives : DosLookup {
    // While this is true the notes look directories up, so a table left empty would bring warnings
    // of missing ones.
    bool mapped = true;
    // Every letter outside this string is answered with NoDrive. The list "C: D:" in that answer
    // is fixed text and has to be kept in step by hand.
    std::string letters = "CD";
    std::map<std::string, std::string> dirs;  // DOS path -> host path
    std::set<std::string> unchecked;          // DOS paths that cannot be told
    std::set<std::string> files;              // host path of each file
    bool hasDriveMap() const override { return mapped; }
    DirectoryLookup lookDirectory(std::string_view dosPath) override {
        const std::string dos(dosPath);
        if (letters.find(dos[0]) == std::string::npos) return DirectoryLookup{DirectoryLookup::Found::NoDrive, {}, "C: D:"};
        // This is asked before the table of directories, so a directory listed in both counts as
        // one that cannot be told.
        if (unchecked.count(dos) != 0) return DirectoryLookup{DirectoryLookup::Found::Unchecked, {}, {}};
        // The lookup is exact, with no change of case or slashes. Names must arrive in upper case
        // with backslashes, so a path typed as c:/wc is found only if runNotes has already turned
        // it into C:\WC.
        auto it = dirs.find(dos);
        // An empty answer stands for a directory that is missing from a drive that exists.
        if (it == dirs.end()) return {};
        return DirectoryLookup{DirectoryLookup::Found::Yes, it->second, {}};
    }
    std::optional<std::string> findFile(const std::string& dir, const std::string& name) override {
        // Host paths are joined with a slash and matched exactly, so entries in files have to be
        // spelled this way.
        const std::string path = dir + "/" + name;
        if (files.count(path) == 0) return std::nullopt;
        return path;
    }
};

// The typical run's answers as the batch writer leaves them.
SetupAnswers typical() {
    SetupAnswers a = test::typical::confirmedAnswers();
    // The drive is the path's first character and the directory is everything from the third on,
    // with the second one dropped. runNotes is given all three fields, so a test that changes a
    // path must also set the parts that change with it.
    a.doorDrive = "D";
    a.doorDir = "\\WC30\\DOORS\\QX";
    a.boardDrive = "D";
    a.boardDir = "\\WC30";
    return a;
}

// Written where it belongs, in the board's directory.
FileRecord written() {
    // The old size stays unset, so the record claims no replaced file and brings no note about
    // one.
    FileRecord f;
    f.attempted = true;
    f.written = true;
    f.dosName = "D:\\WC30\\DOORX.BAT";
    f.path = "/srv/bbs/wc30/DOORX.BAT";
    f.bytes = 69;
    return f;
}

// The baseline for the D: board: both directories, the program and the configuration files of four
// nodes. With typical() and written() it gives the line about the file and nothing else.
TableDrives allThere() {
    TableDrives d;
    d.dirs = {{"D:\\WC30\\DOORS\\QX", "/srv/bbs/wc30/doors/qx"}, {"D:\\WC30", "/srv/bbs/wc30"}};
    d.files = {"/srv/bbs/wc30/doors/qx/QX.EXE"};
    // A node's file is named by the configuration name, the node's number and .CFG.
    for (const char* node : {"QX1.CFG", "QX2.CFG", "QX3.CFG", "QX4.CFG"}) d.files.insert("/srv/bbs/wc30/doors/qx/" + std::string(node));
    return d;
}

using Lines = std::vector<std::string>;

TEST(RunNotes, ARunThatNeverGotToTheFileSaysNothing) {
    TableDrives d = allThere();
    // Nothing was attempted, so even the line about the file is left out.
    EXPECT_EQ(runNotes(FileRecord{}, typical(), d), Lines{});
}

TEST(RunNotes, TheFileWrittenOrWhyNot) {
    TableDrives d = allThere();
    EXPECT_EQ(runNotes(written(), typical(), d),
              Lines{"meridox: wrote D:\\WC30\\DOORX.BAT as /srv/bbs/wc30/DOORX.BAT (69 bytes)\n"});
    // The reason takes the place of the byte count. Both names are still given, so the user can
    // see which host directory was meant.
    FileRecord failed = written();
    failed.written = false;
    failed.failure = "Path not found: no directory /srv/bbs/wc30";
    EXPECT_EQ(runNotes(failed, typical(), d),
              Lines{"meridox: could not write D:\\WC30\\DOORX.BAT as /srv/bbs/wc30/DOORX.BAT: Path not found: no "
                    "directory /srv/bbs/wc30\n"});
    // Where the DOS name is the host's own (Windows), it is said once.
    FileRecord same = written();
    same.path = same.dosName;
    EXPECT_EQ(runNotes(same, typical(), d), Lines{"meridox: wrote D:\\WC30\\DOORX.BAT (69 bytes)\n"});
    // A name refused before it was resolved has no host path, so the "as" part is dropped. The
    // file lies outside the board's directory too, but no advice to move it follows, because there
    // is no file to move.
    FileRecord refused = failed;
    refused.dosName = "ABCDEFGHI.BAT";
    refused.path.clear();
    refused.failure = "Bad file name";
    EXPECT_EQ(runNotes(refused, typical(), d), Lines{"meridox: could not write ABCDEFGHI.BAT: Bad file name\n"});
}

// Each case changes the typical answers one way and expects that warning
// (and only it) after the line about the file.
TEST(RunNotes, OneWarningForEachThingTheFileCannotDo) {
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each row carries its own
        // change.
        void (*change)(SetupAnswers&, TableDrives&);
        const char* warning;
    } cases[] = {
        {"driveless door path",
         [](SetupAnswers& a, TableDrives&) {
             // The path is split as if it had a colon: W becomes the drive, the C in second place
             // is lost, and 30\DOORS\QX is left to follow CD.
             a.doorPath = "WC30\\DOORS\\QX";
             a.doorDrive = "W";
             a.doorDir = "30\\DOORS\\QX";
         },
         "the door path WC30\\DOORS\\QX has no drive letter and colon: the batch file changes to drive W: and its "
         "line CD30\\DOORS\\QX is no DOS command: DOS says \"Bad command or file name\" and the door does not start"},
        {"driveless board path of three letters",
         [](SetupAnswers& a, TableDrives&) {
             // From BBS the first B becomes the drive and the S the directory, which makes the
             // lines B: and CDS.
             a.boardPath = "BBS";
             a.boardDrive = "B";
             a.boardDir = "S";
         },
         "the board path BBS has no drive letter and colon: the batch file changes to drive B: and its line CDS is "
         "no DOS command: DOS says \"Bad command or file name\" and the batch file does not go back to the board"},
        {"driveless path whose third byte is a backslash",
         [](SetupAnswers& a, TableDrives&) {
             // The third character is a backslash here, so the line CD\WC30 is good and only the
             // drive line fails. This is why the warning ends with a change of directory that
             // works.
             a.boardPath = "12\\WC30";
             a.boardDrive = "1";
             a.boardDir = "\\WC30";
         },
         // "1:" is no drive: DOSBox 0.74 answers "Illegal command: 1:."
         "the board path 12\\WC30 has no drive letter and colon: its line 1: is no DOS command: DOS says \"Bad command "
         "or file name\"; the batch file then changes to directory \\WC30 of the drive it is on"},
        {"no backslash after the board's colon",
         [](SetupAnswers& a, TableDrives&) {
             // The drive letter is right this time; without the backslash, CD and the directory
             // run together into the one word CDWC30.
             a.boardPath = "D:WC30";
             a.boardDir = "WC30";
         },
         "the board path D:WC30 has no backslash after the colon: its line CDWC30 is no DOS command: DOS says \"Bad "
         "command or file name\" and the batch file does not go back to the board"},
        {"Ctrl+Z in the configuration name",
         [](SetupAnswers& a, TableDrives& d) {
             a.cfgName = "Q\x1AX";
             // The nodes' files are added under the changed name, or their absence would bring a
             // second warning.
             for (const char* n : {"1", "2", "3", "4"}) d.files.insert("/srv/bbs/wc30/doors/qx/Q\x1AX" + std::string(n) + ".CFG");
         },
         "the configuration name puts control code 26 (Ctrl+Z, where DOS stops reading a batch file) into the file"},
        {"a control code in the executable name",
         [](SetupAnswers& a, TableDrives& d) {
             a.exeName = "Q\x01";
             // The program has to exist under the odd name as well, so that the control code is
             // the only thing wrong.
             d.files.insert("/srv/bbs/wc30/doors/qx/Q\x01.EXE");
         },
         "the executable name puts control code 1 into the file"},
        {"empty configuration name", [](SetupAnswers& a, TableDrives&) { a.cfgName.clear(); },
         "the configuration name is empty: the door's configuration file has no name"},
        {"missing board directory", [](SetupAnswers&, TableDrives& d) { d.dirs.erase("D:\\WC30"); },
         "the board directory D:\\WC30 does not exist on its drive"},
        {"the door on a letter that is no drive",
         [](SetupAnswers& a, TableDrives&) {
             // E is not among the table's letters. The program and the configuration files cannot
             // be looked for in a directory that was not found, so one warning is all there is.
             a.doorPath = "E:\\DOORS\\QX";
             a.doorDrive = "E";
             a.doorDir = "\\DOORS\\QX";
         },
         "the door directory E:\\DOORS\\QX is not on one of the drives C: D:"},
        {"a directory DOSBox may know by several short names",
         [](SetupAnswers&, TableDrives& d) { d.unchecked.insert("D:\\WC30"); },
         "the board directory D:\\WC30 could not be checked: several directories may be the one DOSBox calls so"},
        {"a node's configuration file missing",
         [](SetupAnswers&, TableDrives& d) { d.files.erase("/srv/bbs/wc30/doors/qx/QX3.CFG"); },
         "the door directory D:\\WC30\\DOORS\\QX holds no QX3.CFG for the nodes' configuration line"},
        {"the one configuration file missing",
         [](SetupAnswers& a, TableDrives&) { a.nodeCount = "1"; },
         "the door directory D:\\WC30\\DOORS\\QX holds no QX.CFG"},
        {"the door's program is not there",
         [](SetupAnswers&, TableDrives& d) { d.files.erase("/srv/bbs/wc30/doors/qx/QX.EXE"); },
         "neither QX.EXE nor QX.COM is in the door directory D:\\WC30\\DOORS\\QX"},
    };
    for (const auto& c : cases) {
        // Answers and drives are made anew for every row, so no change leaks into the next one.
        SetupAnswers a = typical();
        TableDrives d = allThere();
        c.change(a, d);
        const Lines lines = runNotes(written(), a, d);
        // The count is asserted before the second line is read, as that line would not exist if no
        // warning came. A failure here ends the whole test, later rows included.
        ASSERT_EQ(lines.size(), 2u) << c.what;
        EXPECT_EQ(lines[1], "meridox: warning: " + std::string(c.warning) + "\n") << c.what;
    }
}

TEST(RunNotes, AnEmptyExecutableNameAndAMissingDoorDirectory) {
    SetupAnswers a = typical();
    // Two things are wrong at once, which fixes the order: the empty name is told before the
    // missing directory. Nothing is said of the program or the nodes' files, because there is no
    // directory to look in.
    a.exeName.clear();
    TableDrives d = allThere();
    d.dirs.erase("D:\\WC30\\DOORS\\QX");
    EXPECT_EQ(runNotes(written(), a, d),
              (Lines{"meridox: wrote D:\\WC30\\DOORX.BAT as /srv/bbs/wc30/DOORX.BAT (69 bytes)\n",
                     "meridox: warning: the executable name is empty: the door's line starts with a blank\n",
                     "meridox: warning: the door directory D:\\WC30\\DOORS\\QX does not exist on its drive\n"}));
}

TEST(RunNotes, AComFileIsTheDoorsProgramToo) {
    TableDrives d = allThere();
    d.files.erase("/srv/bbs/wc30/doors/qx/QX.EXE");
    // With the .EXE gone, the .COM alone is enough to keep the warning away.
    d.files.insert("/srv/bbs/wc30/doors/qx/QX.COM");
    EXPECT_EQ(runNotes(written(), typical(), d).size(), 1u);
}

// Every missing node file in one line; a count that is no whole number, or
// none at all (never asked), is not looked into.
TEST(RunNotes, TheMissingNodeFilesInOneLine) {
    TableDrives d = allThere();
    d.files.erase("/srv/bbs/wc30/doors/qx/QX1.CFG");
    d.files.erase("/srv/bbs/wc30/doors/qx/QX4.CFG");
    SetupAnswers a = typical();
    // There are files for nodes 1 to 4 at most; with 1 and 4 erased and five nodes asked for, 1, 4
    // and 5 are missing. Three names also show the list's form, with a comma and then "and".
    a.nodeCount = "5";
    const Lines lines = runNotes(written(), a, d);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "meridox: warning: the door directory D:\\WC30\\DOORS\\QX holds no QX1.CFG, QX4.CFG and "
                        "QX5.CFG for the nodes' configuration line\n");
    // QX1.CFG and QX4.CFG are still missing, so a single line proves that the files were not
    // looked for. That holds for 99999 too, although it is a number.
    for (const char* count : {"", "4 nodes", "99999"}) {
        a.nodeCount = count;
        EXPECT_EQ(runNotes(written(), a, d).size(), 1u) << count;
    }
}

// The completion note asks for the file to be moved to the board's
// directory: said with where it is and where it goes, not when it is there.
TEST(RunNotes, WhereToMoveAFileWrittenOutsideTheBoardsDirectory) {
    TableDrives d = allThere();
    FileRecord elsewhere = written();
    // Name and host path are changed together, since a file's place can be judged by either.
    elsewhere.dosName = "C:\\WORK\\DOORX.BAT";
    elsewhere.path = "/dos/c/WORK/DOORX.BAT";
    Lines lines = runNotes(elsewhere, typical(), d);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "meridox: warning: DOORX.BAT is in C:\\WORK, not in the board directory: move it to D:\\WC30, "
                        "as the completion note says\n");
    // Cutting the name off D:\DOORX.BAT must leave the root as D:\, since D: alone would mean the
    // drive's current directory.
    elsewhere.dosName = "D:\\DOORX.BAT";
    lines = runNotes(elsewhere, typical(), d);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("is in D:\\, not in the board directory"), std::string::npos) << lines[1];
    FileRecord there = written();
    // DOS names take no notice of case, so this is the board's directory and no advice to move the
    // file is given.
    there.dosName = "d:\\wc30\\DOORX.BAT";
    EXPECT_EQ(runNotes(there, typical(), d).size(), 1u) << "the board's directory in another case";
}

TEST(RunNotes, WithoutADriveMapNothingIsLookedUp) {
    // The tables are empty, so any lookup would find both directories missing. The single line
    // shows that none of this is told without a drive map.
    TableDrives d;
    d.mapped = false;
    EXPECT_EQ(runNotes(written(), typical(), d).size(), 1u);
}

// A board on C: as DOSBox mounts it: C:\WC is /srv/bbs/wc, the door's
// directory C:\WC\DOORS\QX below it, the file written in the board's
// directory.
struct Board {
    // The arguments of runNotes in one place, so that a row can change the answers, the drives or
    // the file.
    SetupAnswers a;
    TableDrives d;
    FileRecord file;
    // Without this argument runNotes quotes MS-DOS, as the tests above expect, so the rows below
    // have to pass the shell on.
    DosShell shell = DosShell::Dosbox;
};

Board dosboxBoard() {
    Board b;
    b.a = typical();
    // With this choice no warning about WCNODEID is given; choice 3 brings it.
    b.a.boardChoice = "2";
    b.a.doorPath = "C:\\WC\\DOORS\\QX";
    b.a.doorDrive = "C";
    b.a.doorDir = "\\WC\\DOORS\\QX";
    b.a.boardPath = "C:\\WC";
    b.a.boardDrive = "C";
    b.a.boardDir = "\\WC";
    // The keys match the paths built from drive and directory, such as C: and \WC, and the two
    // host directories are what the file's own host path is held against.
    b.d.dirs = {{"C:\\WC\\DOORS\\QX", "/srv/bbs/wc/doors/qx"}, {"C:\\WC", "/srv/bbs/wc"}};
    b.d.files = {"/srv/bbs/wc/doors/qx/QX.EXE"};
    for (const char* node : {"QX1.CFG", "QX2.CFG", "QX3.CFG", "QX4.CFG"}) b.d.files.insert("/srv/bbs/wc/doors/qx/" + std::string(node));
    b.file = written();
    b.file.dosName = "C:\\WC\\DOORX.BAT";
    b.file.path = "/srv/bbs/wc/DOORX.BAT";
    return b;
}

// Sets up a number of nodes with a file for each under its full, uncut name. With QUESTDR, seven
// characters long, nodes 1 to 9 keep their digit, nodes 10 to 19 all come down to QUESTDR1 and
// nodes 20 and 21 to QUESTDR2. The full names being there is no help, as DOS asks for the cut
// ones.
void perNode(Board& b, const std::string& cfg, int nodes) {
    b.a.cfgName = cfg;
    b.a.nodeCount = std::to_string(nodes);
    for (int node = 1; node <= nodes; ++node) b.d.files.insert("/srv/bbs/wc/doors/qx/" + cfg + std::to_string(node) + ".CFG");
}

// What DOS does with the file, each case once seen in DOSBox 0.74 with stub
// doors (batch files that record where they ran and with what); the
// confirmed column says what DOSBox did. DosboxNotesEndToEndTest runs the
// written files in DOSBox again. The lines expected follow the "wrote" line.
TEST(RunNotes, WhatDosDoesWithTheFile) {
    const struct {
        const char* what;
        // This text is not compared with anything; it is printed when a row fails.
        const char* confirmed;
        void (*change)(Board&);
        Lines notes;
    } cases[] = {
        {"the good case", "the door ran in C:\\WC\\DOORS\\QX with QX3.CFG for node 3, and the board's directory came back",
         [](Board&) {}, {}},
        {"a file of that name replaced", "-",
         [](Board& b) {
             // The old size is what brings the extra line. It is a note and not a warning, as
             // replacing a file is no fault in the result.
             b.file.dosName = "C:\\WC\\BBS.BAT";
             b.file.path = "/srv/bbs/wc/BBS.BAT";
             b.file.oldBytes = 1234;
         },
         {"meridox: note: it replaced the file C:\\WC\\BBS.BAT that was there (1234 bytes)\n"}},
        {"node names cut at 8 characters", "node 10 and node 12 both opened QUESTDR1.CFG, node 1's",
         [](Board& b) { perNode(b, "QUESTDR", 12); },
         {"meridox: warning: DOS cuts a file name to 8 characters before its extension: with the line QX "
          "QUESTDR%WCNODEID%.CFG, nodes 10 to 12 open QUESTDR1.CFG (node 1's)\n"}},
        {"every node's name cut", "-",
         [](Board& b) {
             // This name already has eight characters, so the digit is cut off for all three
             // nodes. They share QUESTDRX.CFG, which belongs to no node and which perNode did not
             // create, and so a second warning follows.
             perNode(b, "QUESTDRX", 3);
         },
         {"meridox: warning: DOS cuts a file name to 8 characters before its extension: with the line QX "
          "QUESTDRX%WCNODEID%.CFG, nodes 1 to 3 open QUESTDRX.CFG\n",
          "meridox: warning: the door directory C:\\WC\\DOORS\\QX holds no QUESTDRX.CFG for the nodes' configuration "
          "line\n"}},
        {"runs of cut names", "-",
         [](Board& b) { perNode(b, "QUESTDR", 21); },
         {"meridox: warning: DOS cuts a file name to 8 characters before its extension: with the line QX "
          "QUESTDR%WCNODEID%.CFG, nodes 10 to 19 open QUESTDR1.CFG (node 1's) and nodes 20 to 21 open QUESTDR2.CFG "
          "(node 2's)\n"}},
        {"the fixed file's name cut", "-",
         [](Board& b) {
             // With one node the line names a fixed file. QXCONFIG2 has nine characters, so DOS
             // looks for QXCONFIG.CFG, and the long name on the host does not count.
             b.a.nodeCount = "1";
             b.a.cfgName = "QXCONFIG2";
             b.d.files.insert("/srv/bbs/wc/doors/qx/QXCONFIG2.CFG");
         },
         {"meridox: warning: the door directory C:\\WC\\DOORS\\QX holds no QXCONFIG.CFG (DOS cuts QXCONFIG2.CFG to "
          "QXCONFIG.CFG)\n"}},
        {"the program's name cut", "CALL QUESTDOORX ran QUESTDOO.BAT",
         [](Board& b) {
             // Ten characters are cut to the eight of QUESTDOO, and no program of that name
             // exists, although the one typed does.
             b.a.exeName = "QUESTDOORX";
             b.d.files.insert("/srv/bbs/wc/doors/qx/QUESTDOORX.EXE");
         },
         {"meridox: warning: neither QUESTDOO.EXE nor QUESTDOO.COM is in the door directory C:\\WC\\DOORS\\QX (DOS "
          "cuts QUESTDOORX to QUESTDOO)\n"}},
        {"the batch file named for the door, its CD failing", "LORD.BAT ran itself again until DOSBox was killed",
         [](Board& b) {
             // The new door directory is not in the table, so the CD fails and DOS stays in the
             // board's directory. The next line calls LORD, and the nearest LORD there is the
             // batch file itself.
             b.a.exeName = "LORD";
             b.a.doorPath = "C:\\WC\\DOORS\\LORD";
             b.a.doorDir = "\\WC\\DOORS\\LORD";
             b.file.dosName = "C:\\WC\\LORD.BAT";
             b.file.path = "/srv/bbs/wc/LORD.BAT";
         },
         {"meridox: warning: the door directory C:\\WC\\DOORS\\LORD does not exist on its drive\n",
          "meridox: warning: LORD.BAT is named for the door's program and lies in the board directory C:\\WC: when "
          "CD\\WC\\DOORS\\LORD fails, DOS runs LORD.BAT for LORD there, and the batch file starts itself again without "
          "end\n"}},
        {"the batch file named for the door, with the door's .EXE beside it in the board directory", "-",
         [](Board& b) {
             b.a.exeName = "LORD";
             b.a.doorPath = "C:\\WC\\DOORS\\QX";
             b.file.dosName = "C:\\WC\\LORD.BAT";
             b.file.path = "/srv/bbs/wc/LORD.BAT";
             // The door's directory exists and holds the program, so the CD works and LORD.EXE is
             // what runs. DOS also takes .COM and .EXE before .BAT, so the second LORD.EXE keeps
             // even the board's directory from starting the batch file again.
             b.d.files.insert("/srv/bbs/wc/doors/qx/LORD.EXE");
             b.d.files.insert("/srv/bbs/wc/LORD.EXE");
         },
         {}},
        {"the batch file in the door's directory, named for the door", "-",
         [](Board& b) {
             // The written file lies in the door's own directory here. Once QX.EXE is gone, the
             // call of QX reaches QX.BAT, the very file that is running, so a loop is warned of
             // besides the wrong place.
             b.file.dosName = "C:\\WC\\DOORS\\QX\\QX.BAT";
             b.file.path = "/srv/bbs/wc/doors/qx/QX.BAT";
             b.d.files.erase("/srv/bbs/wc/doors/qx/QX.EXE");
             b.d.files.insert("/srv/bbs/wc/doors/qx/QX.BAT");
         },
         {"meridox: warning: QX.BAT is in C:\\WC\\DOORS\\QX, not in the board directory: move it to C:\\WC, as the "
          "completion note says\n",
          "meridox: warning: the door's program QX is QX.BAT itself: with no QX.COM or QX.EXE in C:\\WC\\DOORS\\QX, DOS "
          "runs the batch file again, without end\n"}},
        {"the door is a batch file", "QX.BAT ran; the directory stayed C:\\WC\\DOORS\\QX and CAT did not run",
         [](Board& b) {
             // QX.BAT in the door's directory is another batch file than the DOORX.BAT that calls
             // it. DOS gives control to it for good, so the lines after the door are lost: the way
             // back and this restart command, which the warning names.
             b.a.restartCommand = "CAT";
             b.d.files.erase("/srv/bbs/wc/doors/qx/QX.EXE");
             b.d.files.insert("/srv/bbs/wc/doors/qx/QX.BAT");
         },
         {"meridox: warning: the door's program is the batch file QX.BAT in C:\\WC\\DOORS\\QX: DOS runs it without "
          "CALL and does not come back, so the batch file never changes back to the board directory nor runs CAT\n"}},
        {"multi-node N and only the fixed file", "node 3 was handed QX3.CFG",
         [](Board& b) {
             // The answer N with an empty count is not the same as a count of 1: the line still
             // holds %WCNODEID% and opens QX1.CFG, QX2.CFG and so on. The fixed QX.CFG that such a
             // setup has is therefore never opened.
             b.a.multiNode = "N";
             b.a.nodeCount.clear();
             for (const char* n : {"1", "2", "3", "4"}) b.d.files.erase("/srv/bbs/wc/doors/qx/QX" + std::string(n) + ".CFG");
             b.d.files.insert("/srv/bbs/wc/doors/qx/QX.CFG");
         },
         {"meridox: warning: the line QX QX%WCNODEID%.CFG opens a file for each node (QX1.CFG for node 1, QX2.CFG for "
          "node 2, and so on), but the door directory C:\\WC\\DOORS\\QX holds only QX.CFG\n"}},
        {"a board other than Wildcat", "-", [](Board& b) { b.a.boardChoice = "3"; },
         {"meridox: warning: the line QX QX%WCNODEID%.CFG takes the node's number from WCNODEID, which a Wildcat board "
          "sets and other boards do not: set it for each node (SET WCNODEID=1 on node 1) before the batch file runs\n"}},
        {"forward slashes", "CD/WC/DOORS/QX and CD/WC changed directory",
         [](Board& b) {
             // Slashes and lower case have to be evened out before the lookup, as the table knows
             // only C:\WC\DOORS\QX. The drive stays C from the baseline.
             b.a.doorPath = "c:/wc/doors/qx";
             b.a.doorDir = "/wc/doors/qx";
             b.a.boardPath = "c:/wc";
             b.a.boardDir = "/wc";
         },
         {}},
        {"a path starting with a backslash", "\\: gave \"Illegal command: \\:.\"",
         [](Board& b) {
             // The backslash in first place becomes the drive and the w is dropped, leaving
             // c\doors\qx. That makes two bad lines, \: and CDC\DOORS\QX, which are told in one
             // warning.
             b.a.doorPath = "\\wc\\doors\\qx";
             b.a.doorDrive = "\\";
             b.a.doorDir = "c\\doors\\qx";
         },
         {"meridox: warning: the door path \\wc\\doors\\qx has no drive letter and colon: its line \\: is no DOS "
          "command: DOSBox says \"Illegal command: \\:.\"; its line CDC\\DOORS\\QX is no DOS command: DOSBox says "
          "\"Illegal command: CDC\\DOORS\\QX.\" and the door does not start\n"}},
        {"no backslash after the colon", "CDWC gave \"Illegal command: CDWC.\"",
         [](Board& b) {
             // The directory follows CD at once and makes CDWC, while the drive line C: is still
             // good.
             b.a.boardPath = "C:WC";
             b.a.boardDir = "WC";
         },
         {"meridox: warning: the board path C:WC has no backslash after the colon: its line CDWC is no DOS command: "
          "DOSBox says \"Illegal command: CDWC.\" and the batch file does not go back to the board\n"}},
        {"a device's name with an extension", "CALL NUL.BAT left DOSBox waiting until it was killed",
         [](Board& b) {
             // A device's name counts whatever extension follows it, so the part before the dot
             // decides. For NUL the warning also tells of the endless wait.
             b.file.dosName = "C:\\WC\\NUL.BAT";
             b.file.path = "/srv/bbs/wc/NUL.BAT";
         },
         {"meridox: warning: NUL.BAT has the name of the DOS device NUL: DOS takes NUL and NUL.BAT for the device and "
          "never runs the file (CALL NUL.BAT leaves DOSBox waiting without end)\n"}},
        {"a serial port's name", "CALL COM1.BAT came back without running the file",
         [](Board& b) {
             // COM1 is a device as well, but the call comes back, so the words about waiting are
             // left out.
             b.file.dosName = "C:\\WC\\COM1.BAT";
             b.file.path = "/srv/bbs/wc/COM1.BAT";
         },
         {"meridox: warning: COM1.BAT has the name of the DOS device COM1: DOS takes COM1 and COM1.BAT for the device "
          "and never runs the file\n"}},
        {"a name with a blank", "-",
         [](Board& b) {
             // The short name shown drops the blank and adds ~1, which makes AB~1.BAT.
             b.file.dosName = "C:\\WC\\A B.BAT";
             b.file.path = "/srv/bbs/wc/A B.BAT";
         },
         {"meridox: warning: A B.BAT has a blank, which no DOS name holds: a board cannot run it by that name; DOSBox "
          "shows it as AB~1.BAT\n"}},
        {"a full name of 80 bytes", "a file of 79 bytes ran, of 80 did not",
         [](Board& b) {
             b.file.dosName = "C:\\WC\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\H\\DOORX.BAT";
             // The host folder is not the board's either, so the advice to move the file follows.
             b.file.path = "/srv/bbs/wc/x/DOORX.BAT";
         },
         {"meridox: warning: C:\\WC\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\H\\DOORX.BAT has 80 bytes, its directory 70: DOSBox runs no batch file of more than 79 "
          "bytes or in a directory of more than 72\n",
          "meridox: warning: DOORX.BAT is in C:\\WC\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\H, not in the board directory: move it to C:\\WC, as the "
          "completion note says\n"}},
        {"a directory of 73 bytes", "a file of 79 bytes in one of 72 ran, in one of 73 it did not",
         [](Board& b) {
             // This goes over the second limit only: HHHH in place of H makes the directory 73
             // bytes, while a backslash and the five bytes of T.BAT bring the whole name to 79,
             // which is still allowed.
             b.file.dosName = "C:\\WC\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHH\\T.BAT";
             b.file.path = "/srv/bbs/wc/x/T.BAT";
         },
         {"meridox: warning: C:\\WC\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHH\\T.BAT has 79 bytes, its directory 73: DOSBox runs no batch file of more than 79 "
          "bytes or in a directory of more than 72\n",
          "meridox: warning: T.BAT is in C:\\WC\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHH, not in the board directory: move it to C:\\WC, as the "
          "completion note says\n"}},
        {"one folder as C:\\WC and as H:\\", "-",
         [](Board& b) {
             b.file.dosName = "H:\\DOORX.BAT";
             b.file.path = "/srv/bbs/wc/DOORX.BAT";
         },
         {}},
    };
    for (const auto& c : cases) {
        Board b = dosboxBoard();
        c.change(b);
        const Lines lines = runNotes(b.file, b.a, b.d, b.shell);
        // begin() + 1 below is valid only when there is a first line.
        ASSERT_FALSE(lines.empty()) << c.what;
        // The line about the file is skipped, as the rows list only what follows it.
        EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), c.notes) << c.what << " (DOSBox: " << c.confirmed << ")";
    }
}

// What DOSBox's shell takes, MS-DOS's may not: without a DOSBox map the
// forward slashes are still warned of, and the answer quoted is MS-DOS's.
TEST(RunNotes, TheShellThatRunsTheFileIsQuoted) {
    Board b = dosboxBoard();
    b.a.boardPath = "C:WC";
    b.a.boardDir = "WC";
    // The same board as in the row with CDWC above, but told for the other shell, so only the
    // quoted answer differs.
    const Lines msdos = runNotes(b.file, b.a, b.d, DosShell::MsDos);
    ASSERT_EQ(msdos.size(), 2u);
    EXPECT_NE(msdos[1].find("DOS says \"Bad command or file name\""), std::string::npos) << msdos[1];
    // The board is made anew, or the missing backslash from the first half would still be in it.
    b = dosboxBoard();
    b.a.boardPath = "c:/wc";
    b.a.boardDir = "/wc";
    EXPECT_EQ(runNotes(b.file, b.a, b.d, DosShell::Dosbox).size(), 1u);
    // Nothing but the shell has changed since the line before: the same answers give no warning
    // for DOSBox and one for MS-DOS.
    const Lines slashes = runNotes(b.file, b.a, b.d, DosShell::MsDos);
    ASSERT_EQ(slashes.size(), 2u);
    EXPECT_NE(slashes[1].find("its line CD/WC is no DOS command"), std::string::npos) << slashes[1];
}

// A warning is what --strict ends on; the line about the file and the
// notes that only say what happened are not.
TEST(RunNotes, WarningsAreToldFromTheOtherLines) {
    Board b = dosboxBoard();
    // This adds a note about the replaced file, which must not count as a warning.
    b.file.oldBytes = 3;
    EXPECT_FALSE(hasWarning(runNotes(b.file, b.a, b.d, b.shell)));
    // One real warning among the other lines is enough to turn the answer.
    b.a.boardChoice = "3";
    EXPECT_TRUE(hasWarning(runNotes(b.file, b.a, b.d, b.shell)));
}

// A board whose names hold an o stroke, typed in code page 850 (0x9D, and
// 0x9B in lower case), on a host whose paths are UTF-8: spelled in UTF-8,
// every DOS text in the notes reads as the host's paths do; as bytes they
// stay the bytes the file holds.
TEST(RunNotes, DosTextsAreSpelledAsTheHostSaysAndItsPathsAreItsOwn) {
    SetupAnswers a = typical();
    a.doorPath = "D:\\WC30\\DOORS\\Q\x9b";
    a.doorDir = "\\WC30\\DOORS\\Q\x9b";
    a.boardPath = "D:W\x9d";
    a.boardDir = "W\x9d";
    a.cfgName = "Q\x9d";
    TableDrives d;
    // The key holds the DOS bytes and the value a UTF-8 host path, as the two sides really differ.
    // No files are listed, so the program and all four nodes' files are reported missing, which
    // puts the directory and the configuration name into the notes.
    d.dirs = {{"D:\\WC30\\DOORS\\Q\x9b", "C:\\BBS\\DOORS\\Q\u00f8"}};
    FileRecord file = written();
    // The DOS name holds the single byte 0x9D where the host path below has the two UTF-8 bytes of
    // the same letter.
    file.dosName = "D:\\WC30\\D\x9dORX.BAT";
    file.path = "C:\\BBS\\WC30\\D\u00d8ORX.BAT";

    // This also fixes the order of the lines: the file, the board's path, the program, then the
    // nodes' files.
    const Lines inUtf8{
        "meridox: wrote D:\\WC30\\D\u00d8ORX.BAT as C:\\BBS\\WC30\\D\u00d8ORX.BAT (69 bytes)\n",
        "meridox: warning: the board path D:W\u00d8 has no backslash after the colon: its line CDW\u00d8 is no DOS "
        "command: DOS says \"Bad command or file name\" and the batch file does not go back to the board\n",
        "meridox: warning: neither QX.EXE nor QX.COM is in the door directory D:\\WC30\\DOORS\\Q\u00f8\n",
        "meridox: warning: the door directory D:\\WC30\\DOORS\\Q\u00f8 holds no Q\u00d81.CFG, Q\u00d82.CFG, "
        "Q\u00d83.CFG and Q\u00d84.CFG for the nodes' configuration line\n",
    };
    EXPECT_EQ(runNotes(file, a, d, DosShell::MsDos, NoteText(*CodePage::numbered(850))), inUtf8);

    // With no NoteText given, DOS texts pass through unchanged, while the host's path in the same
    // line stays UTF-8.
    const Lines asBytes = runNotes(file, a, d);
    ASSERT_EQ(asBytes.size(), inUtf8.size());
    EXPECT_EQ(asBytes[0], "meridox: wrote D:\\WC30\\D\x9dORX.BAT as C:\\BBS\\WC30\\D\u00d8ORX.BAT (69 bytes)\n");
    // The literal is split before 1.CFG because a hex escape takes every hex digit that follows,
    // so the 1 would become part of it.
    EXPECT_NE(asBytes[3].find("the door directory D:\\WC30\\DOORS\\Q\x9b holds no Q\x9d" "1.CFG"), std::string::npos)
        << asBytes[3];

    // Where the DOS name spelled in UTF-8 is the host's path, it is said once.
    file.path = "D:\\WC30\\D\u00d8ORX.BAT";
    // The two names differ as bytes and agree only after the DOS name is converted, so the
    // conversion must come before the comparison.
    EXPECT_EQ(runNotes(file, a, d, DosShell::MsDos, NoteText(*CodePage::numbered(850)))[0],
              "meridox: wrote D:\\WC30\\D\u00d8ORX.BAT (69 bytes)\n");

    // The file replaced is named in the same spelling.
    file.oldBytes = 7;
    EXPECT_EQ(runNotes(file, a, d, DosShell::MsDos, NoteText(*CodePage::numbered(850)))[1],
              "meridox: note: it replaced the file D:\\WC30\\D\u00d8ORX.BAT that was there (7 bytes)\n");
}

// A file host that passes everything on and records what became of it.
struct ScriptedFiles : FileHost {
    bool failResolve = false;
    bool failReplace = false;
    std::string replaced;
    HostFile resolve(std::string_view name) override {
        if (failResolve) {
            // No HostFile is returned on this way out, so the host path travels in the error
            // itself. That is where the record gets it from.
            throw RunError(kPathNotFound, RaiseSite::PathMissing, "no directory /d/WC").withHostPath("/d/WC/X.BAT");
        }
        // The DOS name gets its drive here, which lets a test tell a resolved name from one that
        // was merely asked for.
        return HostFile{"C:\\" + std::string(name), "/d/" + std::string(name)};
    }
    void replace(const HostFile&, std::string_view bytes) override {
        // The name has been resolved by then, so this failure comes after both names are known.
        if (failReplace) throw RunError(kDiskFull, RaiseSite::FileWrite);
        // The bytes are kept to show that they were passed on unchanged.
        replaced = std::string(bytes);
    }
};

// The sizes a host tells: the old file's, before the write replaces it.
struct Sizes : TableDrives {
    std::map<std::string, std::uintmax_t> sizes;
    std::optional<std::uintmax_t> fileSize(const std::string& path) override {
        // Sizes are listed by host path, and a path that is not listed has no file to measure.
        const auto it = sizes.find(path);
        if (it == sizes.end()) return std::nullopt;
        return it->second;
    }
};

TEST(RecordingFileHost, TheOldFilesSizeIsTakenBeforeItIsReplaced) {
    ScriptedFiles inner;
    Sizes sizes;
    sizes.sizes["/d/BBS.BAT"] = 1234;
    // The lookup is optional: the next test leaves it out and records everything but the old size.
    RecordingFileHost files(inner, &sizes);
    files.replace(files.resolve("BBS.BAT"), "abc");
    EXPECT_EQ(files.record().oldBytes, std::optional<std::uintmax_t>(1234));
    // The second file has no old size, and the 1234 of the first must not be left standing in the
    // record.
    files.replace(files.resolve("NEW.BAT"), "abc");
    EXPECT_EQ(files.record().oldBytes, std::nullopt);
}

TEST(RecordingFileHost, RecordsTheFileAndEachWayItFails) {
    ScriptedFiles inner;
    RecordingFileHost files(inner);
    // A record with nothing attempted is the one for which runNotes says nothing.
    EXPECT_FALSE(files.record().attempted);
    files.replace(files.resolve("X.BAT"), "abc");
    EXPECT_TRUE(files.record().written);
    EXPECT_EQ(files.record().dosName, "C:\\X.BAT");
    EXPECT_EQ(files.record().path, "/d/X.BAT");
    EXPECT_EQ(files.record().bytes, 3u);
    EXPECT_EQ(inner.replaced, "abc");

    inner.failReplace = true;
    // The error is recorded and still reaches the caller, who has to learn that the write failed.
    EXPECT_THROW(files.replace(files.resolve("X.BAT"), "abc"), RunError);
    // The write before this one succeeded, so the flag has to be cleared for the new attempt. This
    // error has no detail, and its text ends without a colon.
    EXPECT_FALSE(files.record().written);
    EXPECT_EQ(files.record().failure, "Disk full");

    inner.failResolve = true;
    // The failure comes before any write, yet it counts as an attempt, since the user has to be
    // told of it.
    EXPECT_THROW(files.resolve("WC\\X.BAT"), RunError);
    EXPECT_TRUE(files.record().attempted);
    EXPECT_EQ(files.record().dosName, "WC\\X.BAT");
    EXPECT_EQ(files.record().path, "/d/WC/X.BAT");
    // The detail given with the error is joined to its message by a colon, in the form the line
    // "could not write" quotes.
    EXPECT_EQ(files.record().failure, "Path not found: no directory /d/WC");
}

}  // namespace
}  // namespace meridox
