/*
 * Finds where the FAT volume lies in an image, or says why the image is refused. findVolume first
 * rules out foreign containers and CD images, then tries sector 0 as a boot sector, and only then
 * as a partition table. pickPartition lists the primary partitions and logical drives, chooses one
 * and turns its sector numbers into byte offsets. Refusals come back as ImageRefusal values; the
 * RunError that readGeometry throws is caught in wholeBootSector.
 */
#include "fatimage/DiskImage.h"

#include <array>
#include <optional>
#include <vector>

#include "dos/RunError.h"
#include "fatimage/BootSector.h"
#include "fatimage/Bytes.h"

namespace meridox {
namespace {

using namespace fatbytes;

constexpr std::uint64_t kSector = 512;
constexpr std::uint32_t kVhdFixed = 2;
constexpr std::uint32_t kVdiSignature = 0xBEDA107F;

// Any read fault becomes an empty optional, so callers can probe places that an image may not
// have.
std::optional<std::string> readAt(BlockDevice& image, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    if (image.read(offset, bytes.data(), size) != FileFault::None) return std::nullopt;
    return bytes;
}

ImageRefusal convertIt(const std::string& what) {
    return ImageRefusal{ImageRefusal::Kind::Container,
                        "is " + what + ", which this program does not read; convert it to a raw image first "
                        "(qemu-img convert -O raw IMAGE NEW.img)"};
}

// A container named by its first bytes, or a dynamic VHD by its footer.
std::optional<ImageRefusal> foreignContainer(const std::string& head, const std::optional<std::string>& footer) {
    // The comparisons and the field read at 0x40 need a full first sector, which findVolume has
    // read by then.
    if (head.compare(0, 4, "QFI\xFB") == 0) return convertIt("a qcow2 image");
    if (head.compare(0, 4, "KDMV") == 0 || head.compare(0, 21, "# Disk DescriptorFile") == 0) return convertIt("a VMDK image");
    if (le32(head, 0x40) == kVdiSignature) return convertIt("a VirtualBox VDI image");
    // A dynamic VHD keeps a copy of its footer at the very start, while a fixed one starts with
    // the disk's own data.
    if (head.compare(0, 8, "conectix") == 0) return convertIt("a dynamic or differencing VHD");
    // VHD fields are big-endian, unlike those of FAT and the partition table. The disk type at
    // byte 60 tells a fixed VHD, which is read, from the other kinds.
    if (footer && footer->compare(0, 8, "conectix") == 0 && be32(*footer, 60) != kVhdFixed) {
        return convertIt("a dynamic or differencing VHD");
    }
    return std::nullopt;
}

bool fatPartitionType(std::uint32_t type) {
    static constexpr std::array<std::uint32_t, 6> kTypes{0x01, 0x04, 0x06, 0x0B, 0x0C, 0x0E};
    for (const auto t : kTypes) {
        if (t == type) return true;
    }
    return false;
}

struct PartitionEntry {
    std::uint32_t type = 0;
    std::uint64_t start = 0;
    std::uint64_t sectors = 0;
};

// The four primary entries, when the sector holds a partition table.
std::optional<std::array<PartitionEntry, 4>> partitionTable(const std::string& mbr) {
    if (byteAt(mbr, 510) != 0x55 || byteAt(mbr, 511) != 0xAA) return std::nullopt;
    std::array<PartitionEntry, 4> entries{};
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i) {
        // Entries of 16 bytes start at 446, 462, 478 and 494; the last ends at 510, where the 55
        // AA mark begins.
        const std::size_t at = 446 + 16 * i;
        const std::uint32_t status = byteAt(mbr, at);
        // An entry's status is 0x80 when active and 0x00 when not. Another value means these bytes
        // are no partition table, even though the sector ends in 55 AA.
        if (status != 0x00 && status != 0x80) return std::nullopt;
        entries[i] = PartitionEntry{byteAt(mbr, at + 4), le32(mbr, at + 8), le32(mbr, at + 12)};
        // A table with no used entry counts as no table, so findVolume goes on to its later
        // answers.
        any = any || (entries[i].type != 0 && entries[i].sectors != 0);
    }
    if (!any) return std::nullopt;
    return entries;
}

std::string hexByte(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[value >> 4 & 0xF], kDigits[value & 0xF]};
}

bool extendedType(std::uint32_t type) { return type == 0x05 || type == 0x0F || type == 0x85; }

// A partition by its number: 1 to 4 the primary ones, 5 on the logical
// drives of the extended partition, in the order of its chain.
struct NumberedPartition {
    int number = 0;
    PartitionEntry entry;
};

// Bounds the walk in addLogicalDrives, so a chain that links back to itself still ends. The drives
// get numbers 5 to 68 at most.
constexpr int kMostLogicalDrives = 64;

// The logical drives, each boot record's first entry taken from where the
// record stands, the link to the next from the extended partition's start.
void addLogicalDrives(BlockDevice& image, const PartitionEntry& extended, std::vector<NumberedPartition>& out) {
    std::uint64_t record = extended.start;
    for (int number = 5; number < 5 + kMostLogicalDrives; ++number) {
        const std::optional<std::string> sector = readAt(image, record * kSector, kSector);
        // An unreadable or unmarked record ends the chain without an error, and the drives found
        // before it stay in the list.
        if (!sector || byteAt(*sector, 510) != 0x55 || byteAt(*sector, 511) != 0xAA) return;
        // With the extended partition at sector 1000 and a first entry starting at 63, the drive
        // starts at 1063. If the link then says 5000, the next record is at 6000, and a 63 there
        // gives 6063.
        const PartitionEntry logical{byteAt(*sector, 446 + 4), record + le32(*sector, 446 + 8), le32(*sector, 446 + 12)};
        if (logical.type == 0 || logical.sectors == 0) return;
        out.push_back(NumberedPartition{number, logical});
        const std::uint32_t next = le32(*sector, 462 + 8);
        if (!extendedType(byteAt(*sector, 462 + 4)) || next == 0) return;
        record = extended.start + next;
    }
}

std::vector<NumberedPartition> allPartitions(BlockDevice& image, const std::array<PartitionEntry, 4>& table) {
    std::vector<NumberedPartition> all;
    // Empty slots are listed too, so a primary partition's number is its slot plus 1 whatever the
    // other slots hold. pickPartition turns an empty one down later.
    for (std::size_t i = 0; i < 4; ++i) all.push_back(NumberedPartition{static_cast<int>(i) + 1, table[i]});
    for (const PartitionEntry& entry : table) {
        if (extendedType(entry.type) && entry.sectors != 0) {
            addLogicalDrives(image, entry, all);
            // Only the first extended partition is followed, so the numbers from 5 on belong to
            // one chain.
            break;
        }
    }
    return all;
}

// DOS's choice: the first primary FAT partition, else the first logical
// drive that is FAT.
int dosChoice(const std::vector<NumberedPartition>& all) {
    // Two passes, primary partitions and then logical drives. With type 07 as 1, type 06 as 2 and
    // type 06 as 5, the answer is 2; if 2 were not FAT, it would be 5. The result 0 means none.
    for (const bool logical : {false, true}) {
        for (const NumberedPartition& p : all) {
            if ((p.number > 4) == logical && fatPartitionType(p.entry.type) && p.entry.sectors != 0) return p.number;
        }
    }
    return 0;
}

// The layout comes in with its container already set and keeps it; the partition's own offset and
// length replace those of the whole image.
std::variant<ImageLayout, ImageRefusal> pickPartition(BlockDevice& image, const std::array<PartitionEntry, 4>& table,
                                                       int partition, ImageLayout layout) {
    const std::vector<NumberedPartition> all = allPartitions(image, table);
    const int chosen = partition != 0 ? partition : dosChoice(all);
    if (chosen == 0) return ImageRefusal{ImageRefusal::Kind::NotFat, "has no FAT partition"};
    const NumberedPartition* found = nullptr;
    for (const NumberedPartition& p : all) {
        if (p.number == chosen) found = &p;
    }
    if (found == nullptr || found->entry.type == 0 || found->entry.sectors == 0) {
        return ImageRefusal{ImageRefusal::Kind::NotFat, "has no partition " + std::to_string(chosen)};
    }
    const PartitionEntry& entry = found->entry;
    // A partition asked for by number has not been through dosChoice's type test, so it is tested
    // here.
    if (!fatPartitionType(entry.type)) {
        return ImageRefusal{ImageRefusal::Kind::NotFat, "partition " + std::to_string(chosen) + " is of type " +
                                                            hexByte(entry.type) + ", not a FAT file system DOS reads"};
    }
    layout.partition = chosen;
    layout.partitionType = static_cast<std::uint8_t>(entry.type);
    layout.offset = entry.start * kSector;
    layout.length = entry.sectors * kSector;
    return layout;
}

// The boot sector alone, as a device as long as the volume would be.
class BootSectorOnly : public BlockDevice {
public:
    BootSectorOnly(const std::string& sector, std::uint64_t size) : sector_(sector), size_(size) {}
    std::uint64_t size() const override { return size_; }
    FileFault read(std::uint64_t offset, char* data, std::size_t count) override {
        // Just the one sector can be read, though size() reports the whole volume. That is enough
        // for readGeometry, which reads sector 0 and compares the volume's end with size().
        if (!withinLength(offset, count, sector_.size())) return FileFault::IoError;
        sector_.copy(data, count, offset);
        return FileFault::None;
    }
    FileFault write(std::uint64_t, const char*, std::size_t) override { return FileFault::Refused; }
    FileFault flush() override { return FileFault::None; }

private:
    // Held by reference: the string must outlive the device, as wholeBootSector's parameter does.
    const std::string& sector_;
    std::uint64_t size_;
};

// Whether the sector's boot record gives a whole volume's geometry.
bool wholeBootSector(const std::string& sector, std::uint64_t size) {
    if (!looksLikeBootSector(sector)) return false;
    BootSectorOnly device(sector, size);
    // The exception becomes a plain no, which lets findVolume go on and try the same sector as a
    // partition table.
    try {
        readGeometry(device);
        return true;
    } catch (const RunError&) {
        return false;
    }
}

}  // namespace

std::string containerName(ImageContainer container) {
    return container == ImageContainer::FixedVhd ? "fixed VHD" : "raw image";
}

std::variant<ImageLayout, ImageRefusal> findVolume(BlockDevice& image, int partition) {
    const std::uint64_t size = image.size();
    const std::optional<std::string> head = readAt(image, 0, kSector);
    if (!head) return ImageRefusal{ImageRefusal::Kind::NotFat, "is too small to hold a FAT file system"};
    const std::optional<std::string> footer = readAt(image, size - kSector, kSector);
    if (auto foreign = foreignContainer(*head, footer)) return *foreign;
    ImageLayout layout;
    layout.length = size;
    if (footer && footer->compare(0, 8, "conectix") == 0) {
        layout.container = ImageContainer::FixedVhd;
        // The footer is no part of the disk, so a volume reaching into it fails the size test in
        // readGeometry.
        layout.length = size - kSector;
    }
    // ISO 9660 puts its first descriptor at sector 16 of 2048 bytes, byte 0x8000, with CD001 from
    // its second byte. This test precedes the partition table, which a CD image can carry as well.
    if (const auto cd = readAt(image, 0x8001, 5); cd && *cd == "CD001") {
        return ImageRefusal{ImageRefusal::Kind::CdImage, "is a CD image (ISO 9660), which DOS cannot write on"};
    }
    // Boot sectors and partition tables both end in 55 AA, so the stricter test, a whole geometry,
    // comes first.
    if (wholeBootSector(*head, layout.length)) {
        if (partition != 0) return ImageRefusal{ImageRefusal::Kind::NotFat, "has no partition table (it is one FAT volume)"};
        return layout;
    }
    if (const auto table = partitionTable(*head)) return pickPartition(image, *table, partition, layout);
    if (looksLikeBootSector(*head) && partition == 0) return layout;  // a damaged volume: its error comes at the write
    return ImageRefusal{ImageRefusal::Kind::NotFat, "holds no FAT file system (no boot sector, no partition table)"};
}

}  // namespace meridox
