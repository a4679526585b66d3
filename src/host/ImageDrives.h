#pragma once
// The drives that are disk images, beside the host's own: a file host and a
// lookup for the notes that take the names on an image's letter into its FAT
// volume and hand every other name to the host's.
//
// Which letter a name without one is on: where DOSBox's prompt stands when
// [autoexec] is done, when that is an image DOS can write on and the host's
// current directory lies on none of its directory drives (then from the
// prompt's directory); else the host's current drive when it has directory
// drives; else the lowest image letter (C: when it is one).
// An image's files are spelled for the notes as IMAGE:\DIR\NAME.EXT (or
// IMAGE@N:\... on a partitioned disk).
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/DosFileName.h"
#include "dos/DosLookup.h"
#include "dos/FileHost.h"
#include "dos/RunError.h"
#include "drivemap/DriveTable.h"
#include "fatimage/BlockDevice.h"
#include "fatimage/DiskImage.h"
#include "fatimage/FatVolume.h"

namespace meridox {

// What a host does with an image file.
class ImageFiles {
public:
    virtual ~ImageFiles() = default;
    // Opens the file to read it, or to write it holding an exclusive lock
    // (refused when another program holds one); nullptr with why.
    virtual std::unique_ptr<BlockDevice> open(const std::string& path, bool writing, std::string& why) = 0;
    // Another program that has the file open or locked, as "NAME (pid N)",
    // or "another program" when the host cannot tell which; empty when
    // none is seen.
    virtual std::string heldBy(const std::string& path) = 0;
    // The local date and time, as a directory entry takes them.
    virtual DosStamp now() = 0;
};

// An image drive opened: where its volume is, and what it holds.
struct ImageVolume {
    std::string path;
    ImageLayout layout;
    std::string spelling;                // IMAGE or IMAGE@N, as host paths start
    std::optional<RunError> damage;      // a volume that is none: its error, raised when it is used
    FatType type = FatType::Fat12;
    std::uint64_t size = 0;
    std::uint64_t free = 0;
};

// Opens the table's image drives. Raises DriveMapError for an image of a
// --drive that cannot be read, and for any image of a container this
// program does not read or with no FAT file system. A CD image, and an
// image of a DOSBox configuration that cannot be opened (one named by its
// DOS path), stay letters that nothing is written on.
std::map<char, ImageVolume> openImageDrives(const DriveTable& table, ImageFiles& files);

// The --list-drives text of an opened image: file, partition, FAT type,
// size and free space.
std::string imageDescription(const ImageVolume& volume, ImageFiles& files);

class ImageDrives : public FileHost, public DosLookup {
public:
    // directoryLetters: the host's own drives.
    // prompt: where DOSBox's prompt stands, when on one of the images.
    ImageDrives(FileHost& files, DosLookup& lookup, ImageFiles& images, std::map<char, ImageVolume> volumes,
                std::set<char> directoryLetters, DrivePrompt prompt = {})
        : files_(files), lookup_(lookup), images_(images), volumes_(std::move(volumes)),
          directoryLetters_(std::move(directoryLetters)), prompt_(std::move(prompt)) {}
    // The table's images opened (openImageDrives) beside its directory
    // drives, which `files` and `lookup` answer for; the prompt's, when it
    // stands on an image DOS can write on.
    ImageDrives(FileHost& files, DosLookup& lookup, ImageFiles& images, const DriveTable& table);

    // --list-drives for the table, an opened image described by what it
    // holds (imageDescription).
    std::vector<std::string> listing(const DriveTable& table) const;
    // The table as the drive notes are to see it: an image written into is
    // a drive like another, not a letter nothing is written on (but for one
    // mounted read-only, which DOS cannot write on).
    DriveTable forNotes(DriveTable table) const;

    HostFile resolve(std::string_view dosName) override;
    void replace(const HostFile& file, std::string_view bytes) override;

    const std::map<char, ImageVolume>& volumes() const { return volumes_; }

    bool hasDriveMap() const override { return !volumes_.empty() || lookup_.hasDriveMap(); }
    DirectoryLookup lookDirectory(std::string_view dosPath) override;
    std::optional<std::string> findFile(const std::string& hostDir, const std::string& name) override;
    // A file on an image by its entry's size; one folder of an image by its
    // spelling (a file's directory is spelled without its last backslash).
    std::optional<std::uintmax_t> fileSize(const std::string& hostPath) override;
    bool sameDirectory(const std::string& a, const std::string& b) override;

private:
    // A name on an image: its letter and parts, the file's own name last.
    struct ImageName {
        char letter = 0;
        std::vector<std::string> parts;
    };
    std::optional<char> imageLetterOf(std::string_view dosName) const;
    bool promptOnImage() const;
    bool isDrive(char letter) const { return volumes_.count(letter) != 0 || directoryLetters_.count(letter) != 0; }
    DosFileName checkOnImage(std::string_view dosName, char current) const;
    std::string hostSpelling(char letter, const std::vector<std::string>& parts) const;
    bool onImage(const std::string& hostPath) const;

    FileHost& files_;
    DosLookup& lookup_;
    ImageFiles& images_;
    std::map<char, ImageVolume> volumes_;
    std::set<char> directoryLetters_;
    DrivePrompt prompt_;
    std::map<std::string, ImageName> named_;        // host spellings handed out for files
    std::map<std::string, ImageName> directories_;  // and for directories
};

}  // namespace meridox
