// What the notes say about the drive map itself after a run.
#include "host/DriveNotes.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

using Lines = std::vector<std::string>;

DriveTable sampleTable() {
    DriveTable table;
    table.drives['C'] = MappedDrive{"/dos/c", "dosbox.conf:4", false, {}, "/dos/c"};
    table.drives['D'] = MappedDrive{"/home/sysop/d", "dosbox.conf:5", false, "/home/sysop", "d"};
    table.drives['E'] = MappedDrive{"/media/cd", "dosbox.conf:6", true, {}, "/media/cd"};
    table.images['F'] = ImageDrive{"/dos/game.img", "dosbox.conf:7"};
    table.skipped.push_back(SkippedLine{"dosbox.conf:8", "mount g /gone", "no such directory /gone"});
    // Of the remarks only what could not be decided is noted.
    table.remarks.push_back(LineRemark{LineRemark::Kind::Passed, "dosbox.conf:9", "echo off", "changes no drive"});
    table.remarks.push_back(LineRemark{LineRemark::Kind::Assumed, "dosbox.conf:10", "if errorlevel 1 exit", "ERRORLEVEL 0"});
    table.remarks.push_back(LineRemark{LineRemark::Kind::Undecided, "dosbox.conf:11", "goto again", "a loop"});
    return table;
}

FileRecord writtenAs(std::string dosName) {
    FileRecord file;
    file.attempted = true;
    file.written = true;
    file.dosName = std::move(dosName);
    return file;
}

TEST(DriveNotes, WhatTheMapItselfMeansForTheRun) {
    const Lines general{
        "meridox: note: D: is d (dosbox.conf:5), taken from /home/sysop; DOSBox takes a relative directory from the "
        "one it is started in\n",
        "meridox: note: F: is the disk image /dos/game.img (dosbox.conf:7), which this program cannot write into\n",
        "meridox: note: dosbox.conf:8: mount g /gone: no such directory /gone\n",
        "meridox: note: dosbox.conf:11: goto again: not decided here: a loop\n",
    };
    EXPECT_EQ(drivesNotes(sampleTable(), writtenAs("C:\\WC\\DOORX.BAT")), general);

    const Lines onTheCd = drivesNotes(sampleTable(), writtenAs("E:\\DOORX.BAT"));
    ASSERT_EQ(onTheCd.size(), 5u);
    EXPECT_EQ(onTheCd[0], "meridox: warning: E: is mounted as a CD-ROM (dosbox.conf:6), which DOS cannot write on: "
                          "DOS could not have written E:\\DOORX.BAT\n");

    // A drive a fork mounted with -ro is read-only the same way.
    DriveTable readOnly = sampleTable();
    readOnly.drives['E'].origin = "dosbox-x.conf:6";
    readOnly.mountedReadOnly.insert('E');
    const Lines onTheReadOnly = drivesNotes(readOnly, writtenAs("E:\\DOORX.BAT"));
    ASSERT_EQ(onTheReadOnly.size(), 5u);
    EXPECT_EQ(onTheReadOnly[0], "meridox: warning: E: is mounted read-only (dosbox-x.conf:6), which DOS cannot write "
                                "on: DOS could not have written E:\\DOORX.BAT\n");

    FileRecord refused = writtenAs("F:\\DOORX.BAT");
    refused.written = false;
    const Lines onTheImage = drivesNotes(sampleTable(), refused);
    ASSERT_EQ(onTheImage.size(), 4u) << "the image is named once, as the reason";
    EXPECT_EQ(onTheImage[0], "meridox: warning: F: is the disk image /dos/game.img (dosbox.conf:7), which this "
                             "program cannot write into\n");

    EXPECT_EQ(drivesNotes(DriveTable{}, writtenAs("C:\\DOORX.BAT")), Lines{}) << "no map, nothing to say";
}

// An image a fork mounted read-only (-ro, DOSBox-X's ":FILE") is written
// into as another image is, and DOS cannot write on it: the warning names
// it for the file on it, a note for another letter. Long names are noted.
TEST(DriveNotes, AReadOnlyImageAndLongNames) {
    DriveTable table = sampleTable();
    table.images['F'].readOnly = true;
    table.mountedReadOnly.insert('F');
    const Lines onIt = drivesNotes(table, writtenAs("F:\\DOORX.BAT"));
    ASSERT_EQ(onIt.size(), 4u);
    EXPECT_EQ(onIt[0], "meridox: warning: F: is the disk image /dos/game.img mounted read-only (dosbox.conf:7), which "
                       "DOS cannot write on: DOS could not have written F:\\DOORX.BAT\n");
    const Lines elsewhere = drivesNotes(table, writtenAs("C:\\DOORX.BAT"));
    ASSERT_EQ(elsewhere.size(), 4u);
    EXPECT_EQ(elsewhere[1], "meridox: note: F: is the disk image /dos/game.img (dosbox.conf:7), mounted read-only: DOS "
                            "cannot write on it\n");

    table.longNames = "lfn=true in [dos], dosbox-x.conf:2";
    const Lines withLongNames = drivesNotes(table, writtenAs("C:\\DOORX.BAT"));
    ASSERT_EQ(withLongNames.size(), 5u);
    EXPECT_EQ(withLongNames[0], "meridox: note: DOS has long file names here (lfn=true in [dos], dosbox-x.conf:2): a "
                                "directory's long name, such as Quest-Door, is the directory of that name\n");
}

// A relative directory's note names the directory it was taken from and
// how DOSBox takes it, as the form it was written in and that directory show.
TEST(DriveNotes, ARelativeDirectorySaysWhereItWasTakenFrom) {
    const struct {
        const char* written;
        const char* base;
        const char* says;
    } cases[] = {
        {"d", "/home/sysop", "taken from /home/sysop; DOSBox takes a relative directory from the one it is started in"},
        {"BBS", "C:\\BOARDS", "taken from C:\\BOARDS; DOSBox takes a relative directory from the one it is started in"},
        {"d:BBS", "D:\\OLD", "taken from D:\\OLD; DOSBox takes it from the current directory of D: as it starts"},
        {"D:", "D:\\", "taken from D:\\; DOSBox takes it from the current directory of D: as it starts"},
        {"\\BBS", "E:\\", "taken from E:\\; DOSBox takes it from the root of the drive that is current as it starts"},
        {"/BBS", "E:\\", "taken from E:\\; DOSBox takes it from the root of the drive that is current as it starts"},
        // On a POSIX system these are names like any other.
        {"D:BBS", "/home/sysop", "taken from /home/sysop; DOSBox takes a relative directory from the one it is started in"},
        {"\\BBS", "/", "taken from /; DOSBox takes a relative directory from the one it is started in"},
    };
    for (const auto& c : cases) {
        DriveTable table;
        table.drives['D'] = MappedDrive{"/resolved", "dosbox.conf:3", false, c.base, c.written};
        const Lines notes = drivesNotes(table, writtenAs("D:\\DOORX.BAT"));
        ASSERT_EQ(notes.size(), 1u) << c.written;
        EXPECT_EQ(notes[0], "meridox: note: D: is " + std::string(c.written) + " (dosbox.conf:3), " + c.says + "\n")
            << c.written;
    }
}

}  // namespace
}  // namespace meridox
