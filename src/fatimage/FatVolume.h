#pragma once
// A FAT12, FAT16 or FAT32 volume as DOS uses it: directories found by their
// 8.3 names (long-name entries passed over and left as they are), and a
// file replaced whole.
//
// A replace finds its room first (a directory entry, free clusters) and
// fails before anything is written when there is none. Then it writes the
// file's clusters and their chain in every copy of the FAT, then the
// directory entry in one sector write, then frees the old file's chain: cut
// off at any write, the volume holds the old file or the new one whole, and
// at worst clusters that no file owns. On FAT32 the FSInfo sector's free
// count is marked unknown before the first change and set right after the
// last.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fatimage/BlockDevice.h"
#include "fatimage/BootSector.h"
#include "fatimage/FatTable.h"

namespace meridox {

// A directory entry's date and time, as DOS packs them.
struct DosStamp {
    std::uint16_t date = 0x0021;  // 1980-01-01
    std::uint16_t time = 0;
};
DosStamp dosStamp(int year, int month, int day, int hour, int minute, int second);

// "NAME.EXT" as the eleven bytes of a directory entry; nullopt for a name
// no 8.3 entry can hold.
std::optional<std::string> entryName(std::string_view name);

// A directory of the volume: the fixed root (cluster 0 on FAT12 and FAT16)
// or the chain starting at a cluster.
struct FatDirectory {
    std::uint32_t cluster = 0;
};

inline constexpr unsigned char kDirectoryAttribute = 0x10;

// An entry found in a directory.
struct FatEntry {
    std::uint64_t offset = 0;  // of its 32 bytes on the volume
    std::string raw;           // those 32 bytes
    bool isDirectory() const { return (static_cast<unsigned char>(raw[11]) & kDirectoryAttribute) != 0; }
    std::uint32_t firstCluster(FatType type) const;
    std::uint32_t size() const;
    std::uint8_t attributes() const { return static_cast<std::uint8_t>(raw[11]); }
};

class FatVolume {
public:
    // Raises RunError as readGeometry does.
    explicit FatVolume(BlockDevice& volume);

    const FatGeometry& geometry() const { return g_; }
    std::uint64_t sizeBytes() const { return std::uint64_t{g_.clusterCount} * g_.clusterBytes(); }
    // Reads the whole FAT unless FAT32's FSInfo knows the count.
    std::uint64_t freeBytes();

    FatDirectory root() const { return FatDirectory{g_.type == FatType::Fat32 ? g_.rootCluster : 0}; }
    // The entry of a name (upper case, 8.3) in a directory.
    std::optional<FatEntry> find(FatDirectory dir, std::string_view name);
    // The directory the parts name from the root down; nullopt when one is
    // missing or a file.
    std::optional<FatDirectory> directory(const std::vector<std::string>& parts);

    // Replaces the file of this name in the directory with these bytes (a
    // new file when there is none). Raises RunError: 75 for a directory or a
    // read-only file of the name, 67 for a full root directory, 61 for a
    // full disk, 72 for a bad chain; those before anything is written. A
    // failing write raises its own error and stops there.
    void replaceFile(FatDirectory dir, std::string_view name, std::string_view bytes, DosStamp now);

    // The file's bytes, for checks.
    std::string readFile(const FatEntry& entry);

private:
    struct Slot {
        std::uint64_t offset = 0;
        bool extends = false;          // in a new cluster added to the directory
        std::uint32_t newCluster = 0;  // that cluster
        std::uint32_t lastCluster = 0; // the directory's last cluster before it
    };
    std::vector<std::uint64_t> directorySectors(FatDirectory dir);
    std::optional<FatEntry> scan(FatDirectory dir, std::string_view name, std::optional<std::uint64_t>* freeSlot);
    Slot slotFor(FatDirectory dir, std::optional<std::uint64_t> free, std::vector<std::uint32_t>& wanted);
    std::string readSector(std::uint64_t offset);
    void writeBytes(std::uint64_t offset, std::string_view bytes);
    void writeEntry(std::uint64_t offset, const std::string& raw);
    std::uint32_t allocationHint();
    void markFreeUnknown();
    void writeFsInfo(std::int64_t freeChange, std::uint32_t lastTaken);

    BlockDevice& volume_;
    FatGeometry g_;
    FatTable fat_;
    std::optional<std::uint32_t> knownFree_;
};

}  // namespace meridox
