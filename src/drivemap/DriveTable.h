#pragma once
// The operator's DOS drives as host directories, read the way the emulator
// reads them: DOSBox's [autoexec] section run as the batch program it is
// (drivemap/DosboxConfig.h), and the --drive options then say which
// directory a letter is.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drivemap/DosboxNames.h"

namespace meridox {

// The DOSBox that runs a configuration: 0.74, DOSBox-X or DOSBox Staging.
enum class DosboxKind { Dosbox074, DosboxX, Staging };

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
    // Up to `count` bytes of a file from `offset` (fewer at its end), and
    // its size: what DOSBox reads of a disk image before it mounts it. The
    // whole file is read here; a host may read only the part.
    struct FileBytes {
        std::string bytes;
        std::uint64_t size = 0;
    };
    virtual std::optional<FileBytes> readBytes(const std::string& path, std::uint64_t offset, std::size_t count);
    // A directory's entries in the system's order, "." and ".." as the
    // system gives them; nullopt when it cannot be read, or when the host
    // does not say (then names are tried as typed, upper and lower case).
    virtual std::optional<std::vector<std::string>> listDirectory(const std::string&) { return std::nullopt; }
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
    // Mounted read-only (-ro, or DOSBox-X's ":FILE"): DOS cannot write on
    // it.
    bool readOnly = false;
};

// A configuration line that gives no drive, and why.
struct SkippedLine {
    std::string origin;
    std::string line;
    std::string why;
};

// A line of [autoexec] (or of a batch file it calls) that gives no drive and
// is no skipped mount: one that changes no drive, one DOSBox never reaches,
// one whose outcome is taken as DOSBox would see it with no program having
// failed, or one that could not be decided here.
struct LineRemark {
    enum class Kind { Passed, NotRun, Assumed, Undecided };
    Kind kind = Kind::Passed;
    std::string origin;
    std::string line;
    std::string why;
};

// Where DOSBox's prompt stands when [autoexec] is done: the drive (0 for
// DOSBox's own Z:) and its current directory, each part as the host spells
// it below the drive's root (on a disk image, as CD named it, upper case).
struct DrivePrompt {
    char letter = 0;
    std::vector<std::string> parts;
};

struct DriveTable {
    std::map<char, MappedDrive> drives;
    std::map<char, ImageDrive> images;
    // Drives and images that are read-only because the line said -ro (the
    // other drives that are read-only are CD-ROMs).
    std::set<char> mountedReadOnly;
    // A drive's overlay ("-t overlay"): the folder DOSBox writes into in
    // place of the drive's own.
    std::map<char, std::string> overlays;
    std::vector<SkippedLine> skipped;
    std::vector<LineRemark> remarks;
    DrivePrompt prompt;
    // Which DOSBox's dialect the files were read in, and why, when it is
    // not 0.74's ("" then).
    std::string dialect;
    // The short names that DOSBox gives host names.
    DosboxNaming naming = DosboxNaming::Dosbox074;
    // Why DOS has long file names here (DOSBox-X with DOS 7 or more), or
    // "" when it has none: then a directory's long name, which the name
    // check cuts to eight and three, is found by its whole name.
    std::string longNames;

    // Each drive's directory, or its overlay: where DOS writes.
    DriveMap map() const;
    // The letter free again: no drive, image, overlay or -ro of it left.
    void freeLetter(char letter);
    bool empty() const { return drives.empty(); }
};

// Why the drives asked for cannot be used: a usage error, the text after
// "meridox: ".
struct DriveMapError {
    std::string message;
    // What --list-drives shows of the files all the same (the skipped and
    // remarked lines), when no drive results from them.
    std::vector<std::string> listing = {};
};

// Runs the lines of the files as DOSBox would, then puts each --drive over
// its letter: a directory, or a file, which is a disk image (FILE@N: its
// partition N). A file's name is expanded ("~", "~user") as a --drive's
// directory is. Throws DriveMapError for a file that cannot be read, a
// --drive directory or image that is not there, and files from which no
// drive results (with no --drive either; the error then carries the
// listing). The files are read in the dialect of `kind`; without it, of
// the DOSBox whose header comment the first file begins with, else 0.74's.
DriveTable driveTableFor(const std::vector<std::string>& dosboxFiles,
                         const std::vector<std::pair<char, std::string>>& driveOptions, HostDirectories& host,
                         std::optional<DosboxKind> kind = std::nullopt);

// "~" and "~user" at the start of a path, as the shell and DOSBox expand
// them; the path unchanged when there is no such home.
std::string expandHome(const std::string& path, HostDirectories& host);

// The lines of --list-drives: a drive, image, skipped or remarked line each,
// and where DOSBox's prompt stands when it is on a drive of the table. An
// image the host could open is described as the host says (describe gives
// the text after the letter, or nullopt to say it cannot be written into).
using ImageDescription = std::function<std::optional<std::string>(char, const ImageDrive&)>;
std::vector<std::string> driveListing(const DriveTable& table, const ImageDescription& describe = {});

}  // namespace meridox
