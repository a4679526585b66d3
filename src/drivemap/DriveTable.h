#pragma once
// The operator's DOS drives as host directories, read the way the emulator
// reads them: DOSBox's [autoexec] section runs its MOUNT and IMGMOUNT lines
// one after another (drivemap/DosboxConfig.h), and the --drive options then
// say which directory a letter is.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace meridox {

// Drive letter (A-Z) to the absolute, resolved host directory of its root.
using DriveMap = std::map<char, std::string>;

// What the table asks of the host's file system.
class HostDirectories {
public:
    virtual ~HostDirectories() = default;

    enum class Kind { Missing, Directory, File, Other };
    struct Probe {
        Kind kind = Kind::Missing;
        std::string resolved;  // absolute, every link resolved (Directory and File)
    };
    // What stands at a path, a relative one taken from the current
    // directory.
    virtual Probe probe(const std::string& path) = 0;
    virtual bool isAbsolute(const std::string& path) const = 0;
    virtual std::string currentDirectory() = 0;
    // The directory a relative path is taken from: the current directory
    // (on Windows, that of the drive a drive-relative "D:BBS" names).
    virtual std::string relativeBase(const std::string& relative);
    // A MOUNT (or, `image`, IMGMOUNT) path with "~" expanded as DOSBox on
    // this system expands it: on a POSIX system "~" and "~user"
    // (expandHome).
    virtual std::string dosboxHome(const std::string& path, bool image);
    // The home directory of a user ("" for the one running the program).
    virtual std::optional<std::string> homeOf(const std::string& user) = 0;
    // The file's content, or nullopt with why.
    virtual std::optional<std::string> readFile(const std::string& path, std::string& why) = 0;
};

// A drive and the line or option it came from.
struct MappedDrive {
    std::string dir;
    std::string origin;      // "--drive C=DIR" or "FILE:LINE"
    bool readOnly = false;   // mounted as a CD-ROM: DOS cannot write there
    std::string relativeTo;  // a relative directory: the directory it was taken from
    std::string written;     // the directory as the line or option wrote it
};

// A letter taken by a disk image. Whether it holds a FAT file system this
// program writes into is the host's to find out when it opens it.
struct ImageDrive {
    std::string image;
    std::string origin;
    // The partition asked for ("--drive D=disk.img@2": 1 to 4 the primary
    // ones, 5 on the logical drives); 0 for the one DOS gives the letter, or
    // the whole image without a partition table.
    int partition = 0;
};

// A configuration line that gives no drive, and why.
struct SkippedLine {
    std::string origin;
    std::string line;
    std::string why;
};

struct DriveTable {
    std::map<char, MappedDrive> drives;
    std::map<char, ImageDrive> images;
    std::vector<SkippedLine> skipped;

    DriveMap map() const;
    bool empty() const { return drives.empty(); }
};

// Why the drives asked for cannot be used: a usage error, the text after
// "meridox: ".
struct DriveMapError {
    std::string message;
};

// Runs the lines of the files as DOSBox would, then puts each --drive over
// its letter: a directory, or a file, which is a disk image (FILE@N: its
// partition N). Throws DriveMapError for a file that cannot be read,
// a --drive directory or image that is not there, and files from which no
// drive results (with no --drive either).
DriveTable driveTableFor(const std::vector<std::string>& dosboxFiles,
                         const std::vector<std::pair<char, std::string>>& driveOptions, HostDirectories& host);

// "~" and "~user" at the start of a path, as the shell and DOSBox expand
// them; the path unchanged when there is no such home.
std::string expandHome(const std::string& path, HostDirectories& host);

// The lines of --list-drives: a drive, image or skipped line each. An image
// the host could open is described as the host says (describe gives the
// text after the letter, or nullopt to say it cannot be written into).
using ImageDescription = std::function<std::optional<std::string>(char, const ImageDrive&)>;
std::vector<std::string> driveListing(const DriveTable& table, const ImageDescription& describe = {});

}  // namespace meridox
