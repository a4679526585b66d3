/*
 * Serves file names and directory lookups on FAT disk images, and passes the rest on to the host's
 * own file host and lookup. A name goes first through imageLetterOf, which picks an image's letter
 * or leaves the name to the directory drives. resolve and lookDirectory turn a name on an image
 * into a host-style path and remember it in named_ or directories_; replace, fileSize and findFile
 * recognise paths by those maps, so they depend on the earlier call. Images are opened afresh when
 * their contents are needed, with only the layout, type, size and any damage kept in between.
 */
#include "host/ImageDrives.h"

#include <variant>

#include "dos/AsciiCase.h"
#include "dos/DriveLetters.h"

namespace meridox {
namespace {

// An image's volume opened for one use.
struct OpenVolume {
    // Built in the order device, slice, volume, each on the one before, and destroyed in reverse,
    // so that the volume does not outlive what it reads from.
    std::unique_ptr<BlockDevice> device;
    std::optional<SliceDevice> slice;
    std::optional<FatVolume> volume;
};

// Raises the volume's RunError when it is damaged, 70 when the image cannot
// be opened (for writing: another program holds it).
std::unique_ptr<OpenVolume> openVolume(const ImageVolume& image, ImageFiles& files, bool writing) {
    // Damage found when the image was first opened is raised again here, before the image file is
    // touched.
    if (image.damage) throw *image.damage;
    auto open = std::make_unique<OpenVolume>();
    std::string why;
    open->device = files.open(image.path, writing, why);
    if (!open->device) throw RunError(kPermissionDenied, RaiseSite::FileLock, image.path + ": " + why);
    const auto layout = findVolume(*open->device, image.layout.partition);
    if (!std::holds_alternative<ImageLayout>(layout)) {
        throw RunError(kDiskMediaError, RaiseSite::FileLook, image.path + " " + std::get<ImageRefusal>(layout).why);
    }
    const ImageLayout& found = std::get<ImageLayout>(layout);
    open->slice.emplace(*open->device, found.offset, found.length);
    open->volume.emplace(*open->slice);
    return open;
}

// Rounds down to whole KB and puts commas in from the right: 1474560 bytes give "1,440 KB", and
// the digits "1234567" become first "1234,567", then "1,234,567".
std::string kilobytes(std::uint64_t bytes) {
    std::string digits = std::to_string(bytes / 1024);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits + " KB";
}

std::string joinedParts(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : "\\") + parts[i];
    return text;
}

// The directories a file's name goes through: its parts but the last.
std::vector<std::string> directoriesOf(const std::vector<std::string>& parts) {
    // The parts must not be empty, as end() - 1 needs an element; resolve refuses a drive's root
    // before it calls this.
    return std::vector<std::string>(parts.begin(), parts.end() - 1);
}

// The image's volume, or nullopt when it stays a letter nothing is written
// on.
std::optional<ImageVolume> openImage(const ImageDrive& drive, ImageFiles& files) {
    // An image that cannot be opened is an error only when its origin starts with "--drive"; from
    // elsewhere, the letter just gets no volume.
    const bool option = drive.origin.starts_with("--drive");
    std::string why;
    std::unique_ptr<BlockDevice> device = files.open(drive.image, false, why);
    if (!device) {
        if (!option) return std::nullopt;
        throw DriveMapError{drive.origin + ": cannot open the disk image " + drive.image + ": " + why};
    }
    const auto layout = findVolume(*device, drive.partition);
    if (const auto* refused = std::get_if<ImageRefusal>(&layout)) {
        if (refused->kind == ImageRefusal::Kind::CdImage) return std::nullopt;
        throw DriveMapError{drive.origin + ": " + drive.image + " " + refused->why};
    }
    ImageVolume image;
    image.path = drive.image;
    image.layout = std::get<ImageLayout>(layout);
    // Partition 2 of disk.img is spelled "disk.img@2", which keeps the paths of two partitions of
    // one image file apart; partition 0 adds nothing.
    image.spelling = image.layout.partition == 0 ? drive.image : drive.image + "@" + std::to_string(image.layout.partition);
    try {
        SliceDevice slice(*device, image.layout.offset, image.layout.length);
        FatVolume volume(slice);
        image.type = volume.geometry().type;
        image.size = volume.sizeBytes();
    } catch (const RunError& error) {
        // The error is kept instead of thrown, so the letter stays in the map and the error is
        // raised once something uses the volume. Type and size may not have been set.
        image.damage = error;
    }
    return image;
}

}  // namespace

std::map<char, ImageVolume> openImageDrives(const DriveTable& table, ImageFiles& files) {
    std::map<char, ImageVolume> volumes;
    for (const auto& [letter, drive] : table.images) {
        if (auto image = openImage(drive, files)) volumes.emplace(letter, std::move(*image));
    }
    return volumes;
}

namespace {

std::set<char> directoryLettersOf(const DriveTable& table) {
    std::set<char> letters;
    for (const auto& [letter, drive] : table.drives) letters.insert(letter);
    return letters;
}

// The prompt, when it stands on an image DOS can write on.
DrivePrompt imagePromptOf(const DriveTable& table) {
    const auto image = table.images.find(table.prompt.letter);
    return image != table.images.end() && !image->second.readOnly ? table.prompt : DrivePrompt{};
}

}  // namespace

ImageDrives::ImageDrives(FileHost& files, DosLookup& lookup, ImageFiles& images, const DriveTable& table)
    : ImageDrives(files, lookup, images, openImageDrives(table, images), directoryLettersOf(table), imagePromptOf(table)) {}

std::vector<std::string> ImageDrives::listing(const DriveTable& table) const {
    return driveListing(table, [this](char letter, const ImageDrive&) -> std::optional<std::string> {
        const auto volume = volumes_.find(letter);
        if (volume == volumes_.end()) return std::nullopt;
        return imageDescription(volume->second, images_);
    });
}

// Works on its own copy of the table and takes out the writable images that have a volume, because
// drivesNotes would say of them that this program cannot write into them.
DriveTable ImageDrives::forNotes(DriveTable table) const {
    // One DOS cannot write on stays, for the notes to say so.
    for (const auto& [letter, volume] : volumes_) {
        const auto image = table.images.find(letter);
        if (image != table.images.end() && !image->second.readOnly) table.images.erase(image);
    }
    return table;
}

std::string imageDescription(const ImageVolume& image, ImageFiles& files) {
    std::string text = "the disk image " + image.path;
    if (image.layout.partition != 0) text += ", partition " + std::to_string(image.layout.partition);
    if (image.layout.container == ImageContainer::FixedVhd) text += " (a fixed VHD)";
    if (image.damage) return text + ": no FAT volume DOS could use (" + std::string(runErrorMessage(image.damage->number())) + ": " + image.damage->detail() + ")";
    text += ": " + fatTypeName(image.type) + ", " + kilobytes(image.size);
    try {
        text += ", " + kilobytes(openVolume(image, files, false)->volume->freeBytes()) + " free";
    } catch (const RunError& error) {
        text += ", free space unknown (" + std::string(runErrorMessage(error.number())) + ")";
    }
    return text;
}

// nullopt leaves the name to the directory drives. A letter in the name decides by itself; without
// one, the prompt's image comes first, then the directory drives if there are any, and only with
// images alone is a fallback letter picked from them.
std::optional<char> ImageDrives::imageLetterOf(std::string_view dosName) const {
    if (volumes_.empty()) return std::nullopt;
    if (dosName.size() >= 2 && dosName[1] == ':') {
        const char letter = upperAscii(dosName[0]);
        if (volumes_.count(letter) != 0) return letter;
        // A letter that is no drive at all: refused here, naming every drive.
        if (!isDrive(letter) && directoryLetters_.empty()) return letter;
        return std::nullopt;
    }
    if (promptOnImage()) return prompt_.letter;
    if (!directoryLetters_.empty()) return std::nullopt;
    return fallbackDrive([this](char letter) { return volumes_.count(letter) != 0; });
}

// Whether a name without a drive starts where the prompt stands on an
// image: one that opened with a volume, and the host's current directory on
// none of the directory drives.
bool ImageDrives::promptOnImage() const {
    const auto volume = volumes_.find(prompt_.letter);
    if (volume == volumes_.end() || volume->second.damage) return false;
    return directoryLetters_.empty() || !lookup_.currentDirectoryOnADrive();
}

// The drive in current serves a name without a letter. Only the prompt's letter can have a current
// directory here: with the prompt in BBS on C:, "X.BAT" is checked from BBS, while other letters
// get a default DriveDirectory.
DosFileName ImageDrives::checkOnImage(std::string_view dosName, char current) const {
    DosDrives drives;
    drives.current = current;
    drives.exists = [this](char letter) { return isDrive(letter); };
    drives.currentDirectory = [this](char letter) {
        return letter == prompt_.letter && promptOnImage() ? DriveDirectory{prompt_.parts, true, false} : DriveDirectory{};
    };
    return checkNameOnDrives(dosName, drives);
}

// Gives, for example, "disk.img:\BBS\X.BAT", and "disk.img:\" for the root. onImage and findFile
// rely on this form, so a change here must be made there too.
std::string ImageDrives::hostSpelling(char letter, const std::vector<std::string>& parts) const {
    return volumes_.at(letter).spelling + ":\\" + joinedParts(parts);
}

HostFile ImageDrives::resolve(std::string_view dosName) {
    const std::optional<char> letter = imageLetterOf(dosName);
    if (!letter) return files_.resolve(dosName);
    const DosFileName name = checkOnImage(dosName, *letter);
    if (name.parts.empty()) throw RunError(kPathFileAccessError, RaiseSite::NotAFile, "the name is a drive's root directory");
    const std::vector<std::string> dirs = directoriesOf(name.parts);
    const auto open = openVolume(volumes_.at(name.drive), images_, false);
    if (!open->volume->directory(dirs)) {
        throw RunError(kPathNotFound, RaiseSite::PathMissing, "no directory " + joinedParts(dirs) + " on the image")
            .withHostPath(hostSpelling(name.drive, dirs));
    }
    const std::string path = hostSpelling(name.drive, name.parts);
    // Without this entry, replace would pass the path to the directory host and fileSize would not
    // know the file.
    named_[path] = ImageName{name.drive, name.parts};
    return HostFile{upperAscii(name.fullName()), path};
}

void ImageDrives::replace(const HostFile& file, std::string_view bytes) {
    const auto named = named_.find(file.path);
    if (named == named_.end()) return files_.replace(file, bytes);
    const ImageName& name = named->second;
    const ImageVolume& image = volumes_.at(name.letter);
    // Asked before this process holds the image itself.
    const std::string holder = images_.heldBy(image.path);
    if (!holder.empty()) {
        throw RunError(kPermissionDenied, RaiseSite::FileLock,
                       "the disk image " + image.path + " is in use by " + holder + ": stop it before writing into the image");
    }
    const auto open = openVolume(image, images_, true);
    const std::vector<std::string> dirs = directoriesOf(name.parts);
    // What resolve found was not kept, so the directory is looked for again on the freshly opened
    // image and may be gone by now.
    const std::optional<FatDirectory> dir = open->volume->directory(dirs);
    if (!dir) throw RunError(kPathNotFound, RaiseSite::PathMissing, "no directory " + joinedParts(dirs) + " on the image");
    open->volume->replaceFile(*dir, name.parts.back(), bytes, images_.now());
}

DirectoryLookup ImageDrives::lookDirectory(std::string_view dosPath) {
    const std::string path = directoryName(dosPath);
    const std::optional<char> letter = imageLetterOf(path);
    const DriveExists exists = [this](char drive) { return isDrive(drive); };
    // Answered before the letter is used: with no directory drives, imageLetterOf returns the
    // unknown letter itself, and the caller would be told of a missing directory instead of a
    // missing drive.
    if (!volumes_.empty() && path.size() >= 2 && path[1] == ':' && !isDrive(upperAscii(path[0]))) {
        return DirectoryLookup{DirectoryLookup::Found::NoDrive, {}, driveLetters(exists)};
    }
    if (!letter) return lookup_.lookDirectory(dosPath);
    try {
        const DosFileName name = checkOnImage(path, *letter);
        const auto open = openVolume(volumes_.at(name.drive), images_, false);
        if (!open->volume->directory(name.parts)) return DirectoryLookup{};
        const std::string hostPath = hostSpelling(name.drive, name.parts);
        directories_[hostPath] = ImageName{name.drive, name.parts};
        return DirectoryLookup{DirectoryLookup::Found::Yes, hostPath, {}};
    } catch (const RunError&) {
        // A refused name, a damaged volume and an image that cannot be opened all count as no
        // directory, so the caller sees no RunError from them.
        return DirectoryLookup{};
    }
}

std::optional<std::string> ImageDrives::findFile(const std::string& hostDir, const std::string& name) {
    const auto dir = directories_.find(hostDir);
    if (dir == directories_.end()) return lookup_.findFile(hostDir, name);
    try {
        const auto open = openVolume(volumes_.at(dir->second.letter), images_, false);
        const std::optional<FatDirectory> found = open->volume->directory(dir->second.parts);
        if (!found) return std::nullopt;
        const std::optional<FatEntry> entry = open->volume->find(*found, upperAscii(name));
        if (!entry || entry->isDirectory()) return std::nullopt;
        // The root's path already ends in a backslash, so "disk.img:\" gives "disk.img:\X.BAT"
        // without a doubled one.
        return hostDir + (hostDir.ends_with("\\") ? "" : "\\") + upperAscii(name);
    } catch (const RunError&) {
        return std::nullopt;
    }
}

std::optional<std::uintmax_t> ImageDrives::fileSize(const std::string& hostPath) {
    const auto named = named_.find(hostPath);
    // Only files that went through resolve are known. Another path on an image, such as one that
    // only findFile has returned, has no size here and is kept from the host's lookup.
    if (named == named_.end()) return onImage(hostPath) ? std::nullopt : lookup_.fileSize(hostPath);
    const ImageName& name = named->second;
    try {
        const auto open = openVolume(volumes_.at(name.letter), images_, false);
        const std::vector<std::string> dirs = directoriesOf(name.parts);
        const std::optional<FatDirectory> dir = open->volume->directory(dirs);
        if (!dir) return std::nullopt;
        const std::optional<FatEntry> entry = open->volume->find(*dir, upperAscii(name.parts.back()));
        if (!entry || entry->isDirectory()) return std::nullopt;
        return entry->size();
    } catch (const RunError&) {
        return std::nullopt;
    }
}

bool ImageDrives::onImage(const std::string& hostPath) const {
    for (const auto& [letter, volume] : volumes_) {
        // The colon keeps the spelling "disk.img" from matching "disk.img@2:\BBS".
        if (hostPath.starts_with(volume.spelling + ":")) return true;
    }
    return false;
}

// An image's folders have one spelling each, and no folder of an image is
// one of the host's.
bool ImageDrives::sameDirectory(const std::string& a, const std::string& b) {
    if (!onImage(a) && !onImage(b)) return lookup_.sameDirectory(a, b);
    const auto bare = [](std::string path) {
        while (path.ends_with("\\")) path.pop_back();
        return path;
    };
    // Trailing backslashes go first, then ASCII case is ignored, so "disk.img:\BBS\" and
    // "disk.img:\bbs" are the same. A host folder against an image's is also compared as text.
    return sameIgnoringAsciiCase(bare(a), bare(b));
}

}  // namespace meridox
