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

    FileRecord refused = writtenAs("F:\\DOORX.BAT");
    refused.written = false;
    const Lines onTheImage = drivesNotes(sampleTable(), refused);
    ASSERT_EQ(onTheImage.size(), 4u) << "the image is named once, as the reason";
    EXPECT_EQ(onTheImage[0], "meridox: warning: F: is the disk image /dos/game.img (dosbox.conf:7), which this "
                             "program cannot write into\n");

    EXPECT_EQ(drivesNotes(DriveTable{}, writtenAs("C:\\DOORX.BAT")), Lines{}) << "no map, nothing to say";
}

}  // namespace
}  // namespace meridox
