/*
 * Turns the first 512 bytes of a volume into a FatGeometry, or throws RunError when the numbers
 * cannot describe one. readGeometry drives the work: looksLikeBootSector tests the marks,
 * readAreas takes the sizes and works out where data begins and how many clusters follow, and
 * readType derives the FAT type from that count. The order matters, since readType relies on
 * counts that readAreas has already checked. Last, the volume's end is compared with the device's
 * size.
 */
#include "fatimage/BootSector.h"

#include "dos/FileReplace.h"
#include "dos/RunError.h"
#include "fatimage/Bytes.h"

namespace meridox {
namespace {

using namespace fatbytes;

constexpr std::uint32_t kFat12Limit = 4085;
constexpr std::uint32_t kFat16Limit = 65525;

bool powerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

[[noreturn]] void malformed(const std::string& why) {
    throw RunError(kDiskMediaError, RaiseSite::FileLook, "the boot sector is no FAT volume's: " + why);
}

// Cluster numbers start at 2, so the table holds two entries more than there are clusters. FAT12
// packs two entries into three bytes, rounded up: 2847 clusters need 2849 entries, or 4274 bytes.
std::uint64_t fatBytesNeeded(FatType type, std::uint32_t clusters) {
    const std::uint64_t entries = std::uint64_t{clusters} + 2;
    switch (type) {
        case FatType::Fat12: return (entries * 3 + 1) / 2;
        case FatType::Fat16: return entries * 2;
        case FatType::Fat32: return entries * 4;
    }
    return entries * 4;
}

void readAreas(const std::string& s, FatGeometry& g) {
    g.bytesPerSector = le16(s, 11);
    g.sectorsPerCluster = byteAt(s, 13);
    g.reservedSectors = le16(s, 14);
    g.fatCount = byteAt(s, 16);
    g.rootEntries = le16(s, 17);
    // A 16-bit field of 0 means that the 32-bit one holds the count; the FAT size below works the
    // same way.
    g.totalSectors = le16(s, 19) != 0 ? le16(s, 19) : le32(s, 32);
    g.fatSectors = le16(s, 22) != 0 ? le16(s, 22) : le32(s, 36);
    if (!powerOfTwo(g.bytesPerSector) || g.bytesPerSector < 512 || g.bytesPerSector > 4096) malformed("sector size");
    if (!powerOfTwo(g.sectorsPerCluster) || g.clusterBytes() > 65536) malformed("cluster size");
    if (g.reservedSectors == 0) malformed("no reserved sector");
    if (g.fatCount == 0 || g.fatCount > 4) malformed("number of FATs");
    if (g.fatSectors == 0) malformed("FAT size");
    // Rounded up to whole sectors: 224 entries take 7168 bytes, which is 14 sectors of 512.
    g.rootSectors = static_cast<std::uint32_t>((std::uint64_t{g.rootEntries} * 32 + g.bytesPerSector - 1) / g.bytesPerSector);
    const std::uint64_t overhead = g.reservedSectors + std::uint64_t{g.fatCount} * g.fatSectors + g.rootSectors;
    if (overhead >= g.totalSectors) malformed("no room for data");
    // The cast loses nothing, because overhead is below the 32-bit totalSectors. With 1 reserved
    // sector, 2 FATs of 9 sectors and 14 root sectors, data begins at sector 33.
    g.firstDataSector = static_cast<std::uint32_t>(overhead);
    g.clusterCount = (g.totalSectors - g.firstDataSector) / g.sectorsPerCluster;
    if (g.clusterCount == 0) malformed("no cluster");
}

void readType(const std::string& s, FatGeometry& g) {
    g.type = g.clusterCount < kFat12Limit ? FatType::Fat12 : g.clusterCount < kFat16Limit ? FatType::Fat16 : FatType::Fat32;
    const bool bigFat = le16(s, 22) == 0;
    if ((g.type == FatType::Fat32) != bigFat) malformed("FAT size field does not fit the cluster count");
    // The highest cluster number is the count plus 1, so this limit keeps it at 0x0FFFFFF6, just
    // under the bad-cluster mark 0x0FFFFFF7.
    if (g.type == FatType::Fat32 && g.clusterCount > 0x0FFFFFF5) malformed("too many clusters");
    if (fatBytesNeeded(g.type, g.clusterCount) > std::uint64_t{g.fatSectors} * g.bytesPerSector) malformed("FAT too small");
    if (g.type != FatType::Fat32) {
        if (g.rootEntries == 0) malformed("no root directory");
        return;
    }
    if (g.rootEntries != 0) malformed("FAT32 with a fixed root directory");
    g.rootCluster = le32(s, 44) & 0x0FFFFFFF;
    if (!g.validCluster(g.rootCluster)) malformed("root directory cluster");
    const std::uint32_t fsInfo = le16(s, 48);
    // An unusable sector number counts as no FSInfo sector instead of refusing the volume. 0 can
    // stand for none because sector 0 is the boot sector.
    g.fsInfoSector = fsInfo != 0 && fsInfo != 0xFFFF && fsInfo < g.reservedSectors ? fsInfo : 0;
    const std::uint32_t flags = le16(s, 40);
    // Bit 7 turns mirroring off, and the low four bits then name the active FAT. Otherwise onlyFat
    // stays -1.
    if ((flags & 0x80) != 0) {
        g.onlyFat = static_cast<int>(flags & 0x0F);
        if (static_cast<std::uint32_t>(g.onlyFat) >= g.fatCount) malformed("active FAT");
    }
}

}  // namespace

std::string fatTypeName(FatType type) {
    switch (type) {
        case FatType::Fat12: return "FAT12";
        case FatType::Fat16: return "FAT16";
        case FatType::Fat32: return "FAT32";
    }
    return "FAT";
}

bool looksLikeBootSector(const std::string& s) {
    if (s.size() < 512) return false;
    const bool jump = (byteAt(s, 0) == 0xEB && byteAt(s, 2) == 0x90) || byteAt(s, 0) == 0xE9;
    const std::uint32_t size = le16(s, 11);
    return jump && powerOfTwo(size) && size >= 512 && size <= 4096 && byteAt(s, 510) == 0x55 && byteAt(s, 511) == 0xAA;
}

FatGeometry readGeometry(BlockDevice& volume) {
    std::string sector(512, '\0');
    checkFileStep(FileStep::Look, volume.read(0, sector.data(), sector.size()));
    if (!looksLikeBootSector(sector)) malformed("no boot sector mark");
    FatGeometry g;
    readAreas(sector, g);
    readType(sector, g);
    const std::uint64_t end = g.sectorOffset(g.firstDataSector + std::uint64_t{g.clusterCount} * g.sectorsPerCluster);
    if (end > volume.size()) {
        throw RunError(kDeviceIoError, RaiseSite::FileLook, "the image ends before its FAT volume does");
    }
    return g;
}

}  // namespace meridox
