#pragma once
// DOSBox's MOUNT and IMGMOUNT as far as the drives go, on the arguments the
// shell hands them.
//
// A mount line is read as DOSBox's MOUNT reads its arguments: words split
// at blanks, a quoted word taken whole without its quotes; -t, -freesize and
// -size taken out with their values wherever they stand; then the first word
// left is the drive letter (a colon after it allowed) and the second the
// directory. A directory that does not exist, a letter already taken (the
// first mount of a letter wins, and Z: is DOSBox's own), an unknown type or
// anything DOSBox answers with its usage text mounts nothing; "mount -u X"
// frees X for a later line. A relative directory is taken from the current
// directory, as DOSBox takes it from the one it is started in; "~" and
// "~user" are tried when the directory as written is not there.
//
// IMGMOUNT mounts nothing for a directory, a missing file, or a FAT image
// DOSBox cannot read: without -size a hard-disk image must end its first
// sector with 55 AA and be a whole number of 16-head, 63-sector cylinders,
// and the boot sector DOSBox then reads (at the first partition, or at
// sector 63 when there is none) must give its FAT's size. After
// "config -securemode" both refuse every line. Every word after the image
// is another image of the drive, and one that is not there mounts nothing
// (so does 0.74's "imgmount d bbs.img -ro": it knows no -ro); in the forks,
// which have many more options, those words are not read.
//
// The forks' dialects (drivemap/AutoexecShell.h) add what they read: -ro, a
// read-only drive or image (DOSBox-X's IMGMOUNT of ":FILE" too); -t overlay over a directory drive of the letter, whose
// writes go to the overlay folder; "mount d -u"; -nl, the next free letter
// after a taken one; -pr, a relative directory taken from the folder of the
// last configuration file DOSBox read; Staging's IMGMOUNT of a directory, a
// directory drive, and MOUNT -t floppy of an image file, an image drive; and
// Staging expands "~" and "~/" only, never "~user".
#include <string>
#include <string_view>
#include <vector>

#include "drivemap/AutoexecShell.h"
#include "drivemap/DriveTable.h"

namespace meridox {

// DOSBox's own Z: drive, there before any line runs.
inline constexpr char kDosboxDrive = 'Z';

// Whether DOS has a drive of the letter: Z:, or one the table has mounted.
inline bool dosboxHasDrive(const DriveTable& table, char letter) {
    return letter == kDosboxDrive || table.drives.count(letter) != 0 || table.images.count(letter) != 0;
}

// A program's arguments as DOSBox's command line splits them: at blanks
// only, a quoted word whole and without its quotes, an unclosed quote taking
// the rest.
std::vector<std::string> dosboxWords(std::string_view args);

// What MOUNT and IMGMOUNT change, and what they ask.
struct MountContext {
    HostDirectories& host;
    DriveTable& table;
    const DosboxDialect& dialect;
    bool secure = false;  // after "config -securemode"
    // The last configuration file DOSBox read, as named: -pr takes a
    // relative directory from its folder.
    std::string lastConfig = {};
};

// The line's origin and text, for a skipped line.
struct LineAt {
    const std::string& origin;
    const std::string& line;
};

void runMount(MountContext& context, const LineAt& at, std::string_view args);
void runImageMount(MountContext& context, const LineAt& at, std::string_view args);

}  // namespace meridox
