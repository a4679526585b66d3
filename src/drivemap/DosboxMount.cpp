/*
 * Works out what one MOUNT or IMGMOUNT line does to the drive table. The entry points split the
 * arguments into Words and hand them to a MountRun, which lives for that line alone. It takes
 * options out first, reads letter and path from the words left by position, asks the host what is
 * at the path, and then either changes the table or records why the line was skipped. Earlier
 * lines matter, since a taken letter refuses a later mount and an overlay needs its base drive, so
 * lines must be run in order.
 */
#include "drivemap/DosboxMount.h"

#include <algorithm>
#include <optional>

#include "dos/AsciiCase.h"

namespace meridox {
namespace {

// The words of a program's command line, and what DOSBox's programs look
// them up with: an option found in any case, its value the next word.
class Words {
public:
    explicit Words(std::vector<std::string> words) : words_(std::move(words)) {}

    // The option's value; taken out with it when `remove`.
    std::optional<std::string> option(std::string_view name, bool remove) {
        for (auto it = words_.begin(); it != words_.end(); ++it) {
            // An option that is the last word has no value: it is not found, and it stays among
            // the words counted by position.
            if (!sameIgnoringAsciiCase(*it, name) || std::next(it) == words_.end()) continue;
            std::string value = *std::next(it);
            // Name and value go together, so the words after them move up two places. The value
            // was copied before, as erasing ends its life here.
            if (remove) words_.erase(it, std::next(it, 2));
            return value;
        }
        return std::nullopt;
    }
    bool has(std::string_view name) const {
        return std::any_of(words_.begin(), words_.end(), [name](const std::string& w) { return sameIgnoringAsciiCase(w, name); });
    }
    // The n-th word left (from 1).
    std::optional<std::string> word(std::size_t n) const {
        if (n < 1 || n > words_.size()) return std::nullopt;
        return words_[n - 1];
    }
    bool empty() const { return words_.empty(); }
    // Whether the flag is there; taken out when it is.
    bool take(std::string_view name) {
        // Only the first occurrence goes; a second one stays and counts as a word.
        const auto it = std::find_if(words_.begin(), words_.end(),
                                     [name](const std::string& w) { return sameIgnoringAsciiCase(w, name); });
        if (it == words_.end()) return false;
        words_.erase(it);
        return true;
    }

private:
    std::vector<std::string> words_;
};

// A drive letter word as DOSBox takes it: one letter, a colon after it
// allowed. 0 otherwise.
char letterOf(const std::optional<std::string>& word) {
    // "c" and "C:" both give 'C', while "cd" and "c:\" give 0.
    if (!word || word->empty() || word->size() > 2 || (word->size() == 2 && (*word)[1] != ':')) return 0;
    const char letter = upperAscii((*word)[0]);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// Reads a little-endian number, highest byte first: 55 AA at 510 gives 0xAA * 256 + 0x55 = 0xAA55.
// Bytes past the end count as 0, so a short read needs no check of its own.
unsigned little(const std::string& bytes, std::size_t at, std::size_t size) {
    unsigned value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value * 256 + (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    }
    return value;
}

constexpr std::uint64_t kSector = 512;
constexpr std::uint64_t kCylinder = 16 * 63 * kSector;  // the geometry DOSBox gives an image without -size
constexpr std::uint64_t kFloppyLimit = 2880 * 1024;     // above it, DOSBox looks for a partition

// Why DOSBox mounts no FAT drive from this image; "" when it does.
std::string fatImageRefusal(HostDirectories& host, const std::string& path, bool sized, bool hardDisk) {
    const std::optional<HostDirectories::FileBytes> head = host.readBytes(path, 0, kSector);
    if (!head) return "DOSBox cannot read the image " + path;
    const bool signed55aa = head->bytes.size() == kSector && little(head->bytes, 510, 2) == 0xAA55;
    if (hardDisk && !sized) {
        if (head->bytes.size() < kSector) return "the image " + path + " is shorter than a sector";
        // A cylinder is 516096 bytes: an image of 5160960 bytes holds exactly ten and passes, one
        // byte more and it is refused.
        if (!signed55aa || head->size % kCylinder != 0) {
            return "DOSBox finds no geometry for the image " + path + " (give it -size)";
        }
    }
    std::uint64_t start = 0;
    // Compared in whole KiB, so an image up to 1023 bytes above the limit still counts as a floppy
    // and its boot sector is read at sector 0.
    if (head->size / 1024 > kFloppyLimit / 1024) {
        start = 63;
        for (std::size_t entry = 0; entry < 4; ++entry) {
            // The four partition entries start at 446, 462, 478 and 494. The first with a sector
            // count other than zero gives the start sector; if all are empty, 63 stays.
            const std::size_t at = 446 + 16 * entry;
            if (little(head->bytes, at + 12, 4) != 0) {
                start = little(head->bytes, at + 8, 4);
                break;
            }
        }
    }
    const std::optional<HostDirectories::FileBytes> boot = host.readBytes(path, start * kSector, kSector);
    // The two bytes at 22 hold the 16-bit count of sectors per FAT. FAT32 leaves it 0, so such an
    // image is refused here too.
    if (!boot || boot->bytes.size() < kSector || little(boot->bytes, 22, 2) == 0) {
        return "DOSBox finds no FAT file system in the image " + path +
               (start == 0 ? std::string() : " (at sector " + std::to_string(start) + ")");
    }
    return {};
}

// One command line at work on the table. It holds references only, so the context and the line's
// origin and text must outlive it.
class MountRun {
public:
    MountRun(MountContext& context, const LineAt& at)
        : host_(context.host), table_(context.table), dialect_(context.dialect), lastConfig_(context.lastConfig),
          at_(at) {}

    // Returns nothing, so that a caller can record the reason and leave in one "return skip(...)".
    void skip(std::string why) { table_.skipped.push_back(SkippedLine{at_.origin, at_.line, std::move(why)}); }
    bool taken(char letter) const { return dosboxHasDrive(table_, letter); }
    // "-u X": the letter is free again.
    bool unmounted(Words& words) {
        // "-u" needs a word after it here; in "mount d -u" it is last, so option finds nothing and
        // the dialect's form below is tried. Only the first character counts, so "-u d:" frees D.
        const std::optional<std::string> which = words.option("-u", false);
        if (which) return unmount(upperAscii(which->empty() ? '\0' : (*which)[0]));
        // "mount d -u", the letter first.
        if (!dialect_.unmountAfterLetter || !words.take("-u")) return false;
        return unmount(letterOf(words.word(1)));
    }
    // Returns true whatever the letter was, which tells the caller that the line is dealt with.
    bool unmount(char letter) {
        table_.freeLetter(letter);
        return true;
    }
    // The folder of the last configuration file DOSBox read (not that of
    // the file the line is in), with a separator after it; "" for a file
    // named without one.
    std::string configFolder() const {
        const std::string file = expandHome(lastConfig_, host_);
        const std::size_t end = file.find_last_of("/\\");
        return end == std::string::npos ? std::string() : file.substr(0, end + 1);
    }
    // The letter -nl gives in place of a taken one: the next free one
    // after it, 0 for none.
    char nextFreeAfter(char letter) const {
        while (letter != 0 && taken(letter)) letter = letter < 'Y' ? static_cast<char>(letter + 1) : 0;
        return letter;
    }
    // What DOSBox finds at a path: as written, else with "~" expanded as
    // DOSBox on this system expands it.
    HostDirectories::Probe find(std::string& path, bool image) {
        HostDirectories::Probe found = host_.probe(path);
        // True for "~user", false for "~" alone and for "~/dos".
        const bool userHome = path.size() > 1 && path[1] != '/' && path[1] != '\\';
        if (found.kind == HostDirectories::Kind::Missing && path.starts_with("~") &&
            (dialect_.tildeUser || !userHome)) {
            const std::string expanded = host_.dosboxHome(path, image);
            const HostDirectories::Probe again = host_.probe(expanded);
            if (again.kind != HostDirectories::Kind::Missing) {
                // The caller's path changes only when the expanded one exists; otherwise it stays
                // as typed, and the skip message shows it so.
                path = expanded;
                return again;
            }
        }
        return found;
    }
    // An image named by its DOS path on a drive mounted before.
    bool onDosDrive(const std::string& path) const {
        // Such a path may be missing on the host and still be good, so callers ask this before
        // they refuse it. Only directory drives count, not image drives.
        return path.size() >= 2 && path[1] == ':' && table_.drives.count(upperAscii(path[0])) != 0;
    }

    void mount(Words words);
    void imageMount(Words words);

private:
    void overlayOn(char letter, const std::string& folder);

    HostDirectories& host_;
    DriveTable& table_;
    const DosboxDialect& dialect_;
    const std::string& lastConfig_;
    const LineAt& at_;
};

// Options must be taken out before word(1) and word(2) are read, since those count only what is
// left. The table is changed after all checks have passed.
void MountRun::mount(Words words) {
    if (unmounted(words)) return;
    if (words.option("-z", false) || words.has("-cd")) return;  // moves Z:, lists CD-ROM drives
    // The dialect is asked first, so one without the option leaves "-ro" in place as an ordinary
    // word. "mount -ro c /dos" then has "-ro" where the letter should be and is skipped.
    const bool readOnly = dialect_.readOnlyOption && words.take("-ro");
    const bool nextFree = dialect_.nextLetter && words.take("-nl");
    const bool fromConfig = dialect_.relativeToConfig && words.take("-pr");
    // The option's name matches in any case, but its value is compared as written.
    const std::string type = words.option("-t", true).value_or("dir");
    const bool overlay = dialect_.overlay && type == "overlay";
    if (type != "dir" && type != "floppy" && type != "cdrom" && !overlay) {
        return skip("DOSBox knows no mount type '" + type + "' (dir, floppy or cdrom" +
                    (dialect_.overlay ? ", or overlay" : "") + ")");
    }
    // The values are not used, but must go: in "mount c -freesize 200 /dos" the second word would
    // otherwise be "-freesize".
    words.option("-freesize", true);
    words.option("-size", true);
    char letter = letterOf(words.word(1));
    std::optional<std::string> dir = words.word(2);
    if (letter == 0 || !dir || dir->empty()) return skip("DOSBox reads no drive letter and directory here and mounts nothing");
    // Kept before the configuration folder or "~" changes the path, as the drive also records what
    // the line said.
    const std::string written = *dir;
    if (fromConfig && !host_.isAbsolute(*dir)) *dir = configFolder() + *dir;
    const HostDirectories::Probe found = find(*dir, false);
    if (found.kind == HostDirectories::Kind::Missing) return skip("no such directory " + *dir + " (DOSBox mounts nothing for it)");
    // Must come before the test for a directory, which refuses every file.
    if (found.kind == HostDirectories::Kind::File && dialect_.mountsFloppyImage && type == "floppy") {
        if (taken(letter)) return skip(std::string("drive ") + letter + ": is mounted already (DOSBox keeps the first)");
        table_.images[letter] = ImageDrive{found.resolved, at_.origin};
        return;
    }
    if (found.kind != HostDirectories::Kind::Directory) return skip(*dir + " is not a directory (DOSBox mounts nothing for it)");
    // Leaves before the checks for a taken letter, because an overlay needs its letter to be
    // mounted already.
    if (overlay) return overlayOn(letter, found.resolved);
    // With D taken and E free, D becomes E. When no letter is free the old one stays, and the next
    // line refuses it.
    if (taken(letter) && nextFree && nextFreeAfter(letter) != 0) letter = nextFreeAfter(letter);
    if (taken(letter)) return skip(std::string("drive ") + letter + ": is mounted already (DOSBox keeps the first)");
    MappedDrive drive{found.resolved, at_.origin, type == "cdrom" || readOnly, {}, written};
    if (!host_.isAbsolute(*dir)) drive.relativeTo = host_.relativeBase(*dir);
    table_.drives[letter] = drive;
    // A cdrom drive is read-only by its type and is left out of this set, which holds letters made
    // so by -ro.
    if (readOnly && type != "cdrom") table_.mountedReadOnly.insert(letter);
}

// An overlay goes over the directory drive of its letter: DOSBox reads
// both, and writes into the overlay alone.
void MountRun::overlayOn(char letter, const std::string& folder) {
    const auto base = table_.drives.find(letter);
    // An image drive on the letter is not enough, and neither is a drive mounted with -ro or as a
    // cdrom.
    if (base == table_.drives.end() || base->second.readOnly) {
        return skip(std::string(dialect_.name) + " puts an overlay only over a directory drive mounted as " + letter +
                    ": before it, and mounts nothing");
    }
    if (folder == base->second.dir) return skip("the overlay is the drive's own folder (DOSBox mounts nothing for it)");
    // The base drive's own entry stays as it was; a second overlay on the letter replaces the
    // first.
    table_.overlays[letter] = folder;
}

void MountRun::imageMount(Words words) {
    if (unmounted(words)) return;
    bool readOnly = dialect_.readOnlyOption && words.take("-ro");
    std::string type = words.option("-t", true).value_or("hdd");
    std::string fileSystem = words.option("-fs", true).value_or("fat");
    // Only the presence of -size matters: it spares a hard-disk image the geometry check. Its
    // value is dropped.
    const bool sized = words.option("-size", true).has_value();
    if (type == "cdrom") type = "iso";
    if (type != "floppy" && type != "hdd" && type != "iso") return skip("DOSBox knows no image type '" + type + "'");
    // Overrides any -fs, so "-t iso -fs none" still goes on to mount.
    if (type == "iso") fileSystem = "iso";
    // Returns without a skip record, since the line is not a failed mount.
    if (fileSystem == "none") return;  // an image to boot, with no drive letter
    if (fileSystem != "fat" && fileSystem != "iso") return skip("DOSBox knows no image file system '" + fileSystem + "'");
    const char letter = letterOf(words.word(1));
    std::optional<std::string> image = words.word(2);
    if (letter == 0 || !image || image->empty()) return skip("DOSBox reads no drive letter and image here and mounts nothing");
    // The colon has to go before the path is looked up. A lone ":" is left as it is.
    if (dialect_.colonReadOnly && image->size() > 1 && image->front() == ':') {
        image->erase(0, 1);
        readOnly = true;
    }
    // Every word after the image is another image of the drive (disks to
    // swap), and each must be there. The forks' options of their own are
    // not taken out here, so their words are not looked at.
    for (std::size_t n = 3; const std::optional<std::string> more = words.word(n); ++n) {
        if (dialect_.moreImageOptions) break;
        std::string path = *more;
        // The further images are checked before the first, so when both are missing the message
        // names the later word.
        const HostDirectories::Probe there = find(path, true);
        if (there.kind == HostDirectories::Kind::Missing && !onDosDrive(path)) {
            return skip("no such image " + path + " (DOSBox takes every word after the image for another image, and mounts nothing)");
        }
        if (there.kind == HostDirectories::Kind::Directory) return skip(path + " is a directory, no image (DOSBox mounts nothing)");
    }
    const HostDirectories::Probe found = find(*image, true);
    if (found.kind == HostDirectories::Kind::Missing && !onDosDrive(*image)) {
        return skip("no such image " + *image + " (DOSBox mounts nothing for it)");
    }
    // Must stand before the general refusal of directories below. The result goes into drives, not
    // images, and is read-only for type iso.
    if (found.kind == HostDirectories::Kind::Directory && dialect_.imageMountsDirectory) {
        if (taken(letter)) return skip(std::string("drive ") + letter + ": is mounted already (DOSBox keeps the first)");
        MappedDrive drive{found.resolved, at_.origin, type == "iso", {}, *image};
        if (!host_.isAbsolute(*image)) drive.relativeTo = host_.relativeBase(*image);
        table_.drives[letter] = drive;
        return;
    }
    if (found.kind == HostDirectories::Kind::Directory) {
        return skip(*image + " is a directory, no image (DOSBox mounts nothing for it)");
    }
    // An image known only by its DOS path is not a host file here, so its contents are not
    // checked; neither are those of an iso.
    if (found.kind == HostDirectories::Kind::File && fileSystem == "fat") {
        if (const std::string why = fatImageRefusal(host_, found.resolved, sized, type == "hdd"); !why.empty()) {
            return skip(why + " (DOSBox mounts nothing for it)");
        }
    }
    if (taken(letter)) return skip(std::string("drive ") + letter + ": is mounted already (DOSBox keeps the first)");
    // Stores the path as named, or with "~" expanded, which may be a DOS path on an earlier drive.
    table_.images[letter] = ImageDrive{*image, at_.origin, 0, readOnly};
    if (readOnly) table_.mountedReadOnly.insert(letter);
}

constexpr const char* kSecure = "DOSBox is in secure mode here (config -securemode) and mounts nothing";

}  // namespace

// A quote opens a quoted word only where a word starts: c "/my dos" gives c and /my dos, but a"b
// c" gives a"b and c" with the quotes kept. A tab does not split words.
std::vector<std::string> dosboxWords(std::string_view args) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, inQuote = false;
    for (const char ch : args) {
        if (inQuote) {
            if (ch != '"') {
                word += ch;
            } else {
                inQuote = false;
                // Pushed even when empty, so "" gives an empty word, which the mounts refuse as a
                // path. The exchange leaves word empty for the next one.
                words.push_back(std::exchange(word, {}));
            }
        } else if (inWord) {
            if (ch != ' ') {
                word += ch;
            } else {
                inWord = false;
                words.push_back(std::exchange(word, {}));
            }
        } else if (ch == '"') {
            inQuote = true;
        } else if (ch != ' ') {
            word += ch;
            inWord = true;
        }
    }
    // Takes the last word when no blank follows it, and the rest of an unclosed quote, even if
    // that is empty.
    if (inWord || inQuote) words.push_back(word);
    return words;
}

void runMount(MountContext& context, const LineAt& at, std::string_view args) {
    Words words(dosboxWords(args));
    // Asked before secure mode, so a bare "mount" leaves no skip record there.
    if (words.empty()) return;  // the list of drives
    MountRun run(context, at);
    if (context.secure) return run.skip(kSecure);
    run.mount(std::move(words));
}

void runImageMount(MountContext& context, const LineAt& at, std::string_view args) {
    Words words(dosboxWords(args));
    MountRun run(context, at);
    // Here secure mode is asked first, so even a line without arguments is recorded as skipped.
    if (context.secure) return run.skip(kSecure);
    if (words.empty()) return;
    run.imageMount(std::move(words));
}

}  // namespace meridox
