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
    std::map<std::string, std::string> dirs;  // DOS path -> host path
    std::set<std::string> files;              // host path of each file
    bool hasDriveMap() const override { return mapped; }
    std::optional<std::string> findDirectory(std::string_view dosPath) override {
        auto it = dirs.find(std::string(dosPath));
        if (it == dirs.end()) return std::nullopt;
        return it->second;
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

FileRecord written() {
    FileRecord f;
    f.attempted = true;
    f.written = true;
    f.dosName = "C:\\WC\\DOORX.BAT";
    f.path = "/dos/c/WC/DOORX.BAT";
    f.bytes = 69;
    return f;
}

TableDrives allThere() {
    TableDrives d;
    d.dirs = {{"D:\\WC30\\DOORS\\QX", "/srv/bbs/wc30/doors/qx"}, {"D:\\WC30", "/srv/bbs/wc30"}};
    d.files = {"/srv/bbs/wc30/doors/qx/QX.EXE"};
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
              Lines{"meridox: wrote C:\\WC\\DOORX.BAT as /dos/c/WC/DOORX.BAT (69 bytes)\n"});
    FileRecord failed = written();
    failed.written = false;
    failed.failure = "Path not found: no directory /dos/c/WC";
    EXPECT_EQ(runNotes(failed, typical(), d),
              Lines{"meridox: could not write C:\\WC\\DOORX.BAT as /dos/c/WC/DOORX.BAT: Path not found: no "
                    "directory /dos/c/WC\n"});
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
         "the door path WC30\\DOORS\\QX has no drive letter and colon: the batch file changes to drive W: and to "
         "directory 30\\DOORS\\QX"},
        {"no backslash after the board's colon",
         [](SetupAnswers& a, TableDrives&) {
             a.boardPath = "D:WC30";
             a.boardDir = "WC30";
         },
         "the board path D:WC30 has no backslash after the colon: CDWC30 starts from the drive's current directory"},
        {"Ctrl+Z in the configuration name", [](SetupAnswers& a, TableDrives&) { a.cfgName = "Q\x1AX"; },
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
        {"the door's program is not there", [](SetupAnswers&, TableDrives& d) { d.files.clear(); },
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
              (Lines{"meridox: wrote C:\\WC\\DOORX.BAT as /dos/c/WC/DOORX.BAT (69 bytes)\n",
                     "meridox: warning: the executable name is empty: the door's line starts with a blank\n",
                     "meridox: warning: the door directory D:\\WC30\\DOORS\\QX does not exist on its drive\n"}));
}

TEST(RunNotes, AComFileIsTheDoorsProgramToo) {
    TableDrives d = allThere();
    d.files = {"/srv/bbs/wc30/doors/qx/QX.COM"};
    EXPECT_EQ(runNotes(written(), typical(), d).size(), 1u);
}

TEST(RunNotes, WithoutADriveMapNothingIsLookedUp) {
    TableDrives d;
    d.mapped = false;
    EXPECT_EQ(runNotes(written(), typical(), d).size(), 1u);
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
