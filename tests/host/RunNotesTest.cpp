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
    bool mapped = true;
    std::string letters = "CD";
    std::map<std::string, std::string> dirs;  // DOS path -> host path
    std::set<std::string> unchecked;          // DOS paths that cannot be told
    std::set<std::string> files;              // host path of each file
    bool hasDriveMap() const override { return mapped; }
    DirectoryLookup lookDirectory(std::string_view dosPath) override {
        const std::string dos(dosPath);
        if (letters.find(dos[0]) == std::string::npos) return DirectoryLookup{DirectoryLookup::Found::NoDrive, {}, "C: D:"};
        if (unchecked.count(dos) != 0) return DirectoryLookup{DirectoryLookup::Found::Unchecked, {}, {}};
        auto it = dirs.find(dos);
        if (it == dirs.end()) return {};
        return DirectoryLookup{DirectoryLookup::Found::Yes, it->second, {}};
    }
    std::optional<std::string> findFile(const std::string& dir, const std::string& name) override {
        const std::string path = dir + "/" + name;
        if (files.count(path) == 0) return std::nullopt;
        return path;
    }
};

// The typical run's answers as the batch writer leaves them.
SetupAnswers typical() {
    SetupAnswers a = test::typical::confirmedAnswers();
    a.doorDrive = "D";
    a.doorDir = "\\WC30\\DOORS\\QX";
    a.boardDrive = "D";
    a.boardDir = "\\WC30";
    return a;
}

// Written where it belongs, in the board's directory.
FileRecord written() {
    FileRecord f;
    f.attempted = true;
    f.written = true;
    f.dosName = "D:\\WC30\\DOORX.BAT";
    f.path = "/srv/bbs/wc30/DOORX.BAT";
    f.bytes = 69;
    return f;
}

TableDrives allThere() {
    TableDrives d;
    d.dirs = {{"D:\\WC30\\DOORS\\QX", "/srv/bbs/wc30/doors/qx"}, {"D:\\WC30", "/srv/bbs/wc30"}};
    d.files = {"/srv/bbs/wc30/doors/qx/QX.EXE"};
    for (const char* node : {"QX1.CFG", "QX2.CFG", "QX3.CFG", "QX4.CFG"}) d.files.insert("/srv/bbs/wc30/doors/qx/" + std::string(node));
    return d;
}

using Lines = std::vector<std::string>;

TEST(RunNotes, ARunThatNeverGotToTheFileSaysNothing) {
    TableDrives d = allThere();
    EXPECT_EQ(runNotes(FileRecord{}, typical(), d), Lines{});
}

TEST(RunNotes, TheFileWrittenOrWhyNot) {
    TableDrives d = allThere();
    EXPECT_EQ(runNotes(written(), typical(), d),
              Lines{"meridox: wrote D:\\WC30\\DOORX.BAT as /srv/bbs/wc30/DOORX.BAT (69 bytes)\n"});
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
        void (*change)(SetupAnswers&, TableDrives&);
        const char* warning;
    } cases[] = {
        {"driveless door path",
         [](SetupAnswers& a, TableDrives&) {
             a.doorPath = "WC30\\DOORS\\QX";
             a.doorDrive = "W";
             a.doorDir = "30\\DOORS\\QX";
         },
         "the door path WC30\\DOORS\\QX has no drive letter and colon: the batch file changes to drive W: and its "
         "line CD30\\DOORS\\QX is no DOS command: DOS says \"Bad command or file name\" and the door does not start"},
        {"driveless board path of three letters",
         [](SetupAnswers& a, TableDrives&) {
             a.boardPath = "BBS";
             a.boardDrive = "B";
             a.boardDir = "S";
         },
         "the board path BBS has no drive letter and colon: the batch file changes to drive B: and its line CDS is "
         "no DOS command: DOS says \"Bad command or file name\" and the batch file does not go back to the board"},
        {"driveless path whose third byte is a backslash",
         [](SetupAnswers& a, TableDrives&) {
             a.boardPath = "12\\WC30";
             a.boardDrive = "1";
             a.boardDir = "\\WC30";
         },
         "the board path 12\\WC30 has no drive letter and colon: the batch file changes to drive 1: and to directory "
         "\\WC30"},
        {"no backslash after the board's colon",
         [](SetupAnswers& a, TableDrives&) {
             a.boardPath = "D:WC30";
             a.boardDir = "WC30";
         },
         "the board path D:WC30 has no backslash after the colon: its line CDWC30 is no DOS command: DOS says \"Bad "
         "command or file name\" and the batch file does not go back to the board"},
        {"Ctrl+Z in the configuration name",
         [](SetupAnswers& a, TableDrives& d) {
             a.cfgName = "Q\x1AX";
             for (const char* n : {"1", "2", "3", "4"}) d.files.insert("/srv/bbs/wc30/doors/qx/Q\x1AX" + std::string(n) + ".CFG");
         },
         "the configuration name puts control code 26 (Ctrl+Z, where DOS stops reading a batch file) into the file"},
        {"a control code in the executable name",
         [](SetupAnswers& a, TableDrives& d) {
             a.exeName = "Q\x01";
             d.files.insert("/srv/bbs/wc30/doors/qx/Q\x01.EXE");
         },
         "the executable name puts control code 1 into the file"},
        {"empty configuration name", [](SetupAnswers& a, TableDrives&) { a.cfgName.clear(); },
         "the configuration name is empty: the door's configuration file has no name"},
        {"missing board directory", [](SetupAnswers&, TableDrives& d) { d.dirs.erase("D:\\WC30"); },
         "the board directory D:\\WC30 does not exist on its drive"},
        {"the door on a letter that is no drive",
         [](SetupAnswers& a, TableDrives&) {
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
         "neither QX.EXE nor QX.COM is in the door directory /srv/bbs/wc30/doors/qx"},
    };
    for (const auto& c : cases) {
        SetupAnswers a = typical();
        TableDrives d = allThere();
        c.change(a, d);
        const Lines lines = runNotes(written(), a, d);
        ASSERT_EQ(lines.size(), 2u) << c.what;
        EXPECT_EQ(lines[1], "meridox: warning: " + std::string(c.warning) + "\n") << c.what;
    }
}

TEST(RunNotes, AnEmptyExecutableNameAndAMissingDoorDirectory) {
    SetupAnswers a = typical();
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
    a.nodeCount = "5";
    const Lines lines = runNotes(written(), a, d);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "meridox: warning: the door directory D:\\WC30\\DOORS\\QX holds no QX1.CFG, QX4.CFG and "
                        "QX5.CFG for the nodes' configuration line\n");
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
    elsewhere.dosName = "C:\\WORK\\DOORX.BAT";
    elsewhere.path = "/dos/c/WORK/DOORX.BAT";
    Lines lines = runNotes(elsewhere, typical(), d);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "meridox: DOORX.BAT is in C:\\WORK, not in the board directory: move it to D:\\WC30 "
                        "(/srv/bbs/wc30), as the completion note says\n");
    elsewhere.dosName = "D:\\DOORX.BAT";
    lines = runNotes(elsewhere, typical(), d);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("is in D:\\, not in the board directory"), std::string::npos) << lines[1];
    FileRecord there = written();
    there.dosName = "d:\\wc30\\DOORX.BAT";
    EXPECT_EQ(runNotes(there, typical(), d).size(), 1u) << "the board's directory in another case";
}

TEST(RunNotes, WithoutADriveMapNothingIsLookedUp) {
    TableDrives d;
    d.mapped = false;
    EXPECT_EQ(runNotes(written(), typical(), d).size(), 1u);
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
    d.dirs = {{"D:\\WC30\\DOORS\\Q\x9b", "C:\\BBS\\DOORS\\Q\u00f8"}};
    FileRecord file = written();
    file.dosName = "D:\\WC30\\D\x9dORX.BAT";
    file.path = "C:\\BBS\\WC30\\D\u00d8ORX.BAT";

    const Lines inUtf8{
        "meridox: wrote D:\\WC30\\D\u00d8ORX.BAT as C:\\BBS\\WC30\\D\u00d8ORX.BAT (69 bytes)\n",
        "meridox: warning: the board path D:W\u00d8 has no backslash after the colon: its line CDW\u00d8 is no DOS "
        "command: DOS says \"Bad command or file name\" and the batch file does not go back to the board\n",
        "meridox: warning: neither QX.EXE nor QX.COM is in the door directory C:\\BBS\\DOORS\\Q\u00f8\n",
        "meridox: warning: the door directory D:\\WC30\\DOORS\\Q\u00f8 holds no Q\u00d81.CFG, Q\u00d82.CFG, "
        "Q\u00d83.CFG and Q\u00d84.CFG for the nodes' configuration line\n",
    };
    EXPECT_EQ(runNotes(file, a, d, NoteText(*CodePage::numbered(850))), inUtf8);

    const Lines asBytes = runNotes(file, a, d);
    ASSERT_EQ(asBytes.size(), inUtf8.size());
    EXPECT_EQ(asBytes[0], "meridox: wrote D:\\WC30\\D\x9dORX.BAT as C:\\BBS\\WC30\\D\u00d8ORX.BAT (69 bytes)\n");
    EXPECT_NE(asBytes[3].find("the door directory D:\\WC30\\DOORS\\Q\x9b holds no Q\x9d" "1.CFG"), std::string::npos)
        << asBytes[3];

    // Where the DOS name spelled in UTF-8 is the host's path, it is said once.
    file.path = "D:\\WC30\\D\u00d8ORX.BAT";
    EXPECT_EQ(runNotes(file, a, d, NoteText(*CodePage::numbered(850)))[0],
              "meridox: wrote D:\\WC30\\D\u00d8ORX.BAT (69 bytes)\n");
}

// A file host that passes everything on and records what became of it.
struct ScriptedFiles : FileHost {
    bool failResolve = false;
    bool failReplace = false;
    std::string replaced;
    HostFile resolve(std::string_view name) override {
        if (failResolve) {
            throw RunError(kPathNotFound, RaiseSite::PathMissing, "no directory /d/WC").withHostPath("/d/WC/X.BAT");
        }
        return HostFile{"C:\\" + std::string(name), "/d/" + std::string(name)};
    }
    void replace(const HostFile&, std::string_view bytes) override {
        if (failReplace) throw RunError(kDiskFull, RaiseSite::FileWrite);
        replaced = std::string(bytes);
    }
};

TEST(RecordingFileHost, RecordsTheFileAndEachWayItFails) {
    ScriptedFiles inner;
    RecordingFileHost files(inner);
    EXPECT_FALSE(files.record().attempted);
    files.replace(files.resolve("X.BAT"), "abc");
    EXPECT_TRUE(files.record().written);
    EXPECT_EQ(files.record().dosName, "C:\\X.BAT");
    EXPECT_EQ(files.record().path, "/d/X.BAT");
    EXPECT_EQ(files.record().bytes, 3u);
    EXPECT_EQ(inner.replaced, "abc");

    inner.failReplace = true;
    EXPECT_THROW(files.replace(files.resolve("X.BAT"), "abc"), RunError);
    EXPECT_FALSE(files.record().written);
    EXPECT_EQ(files.record().failure, "Disk full");

    inner.failResolve = true;
    EXPECT_THROW(files.resolve("WC\\X.BAT"), RunError);
    EXPECT_TRUE(files.record().attempted);
    EXPECT_EQ(files.record().dosName, "WC\\X.BAT");
    EXPECT_EQ(files.record().path, "/d/WC/X.BAT");
    EXPECT_EQ(files.record().failure, "Path not found: no directory /d/WC");
}

}  // namespace
}  // namespace meridox
