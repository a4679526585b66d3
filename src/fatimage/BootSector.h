#pragma once
// A FAT volume's boot sector read as DOS reads it: the sizes of its areas,
// and the FAT type its cluster count gives (under 4085 clusters FAT12, under
// 65525 FAT16, else FAT32).
#include <cstdint>
#include <string>

#include "fatimage/BlockDevice.h"

namespace meridox {

enum class FatType { Fat12, Fat16, Fat32 };

std::string fatTypeName(FatType type);

struct FatGeometry {
    FatType type = FatType::Fat12;
    std::uint32_t bytesPerSector = 512;
    std::uint32_t sectorsPerCluster = 1;
    std::uint32_t reservedSectors = 1;
    std::uint32_t fatCount = 2;
    std::uint32_t fatSectors = 0;
    std::uint32_t rootEntries = 0;   // FAT12 and FAT16: the fixed root directory's entries
    std::uint32_t rootSectors = 0;
    std::uint32_t totalSectors = 0;
    std::uint32_t firstDataSector = 0;
    std::uint32_t clusterCount = 0;  // clusters 2 to clusterCount + 1
    std::uint32_t rootCluster = 0;   // FAT32's root directory
    std::uint32_t fsInfoSector = 0;  // FAT32: 0 when there is none
    int onlyFat = -1;                // FAT32 with mirroring off: the one FAT in use

    std::uint32_t clusterBytes() const { return bytesPerSector * sectorsPerCluster; }
    std::uint64_t sectorOffset(std::uint64_t sector) const { return sector * bytesPerSector; }
    std::uint64_t clusterOffset(std::uint32_t cluster) const {
        return sectorOffset(firstDataSector + std::uint64_t{cluster - 2} * sectorsPerCluster);
    }
    bool validCluster(std::uint32_t cluster) const { return cluster >= 2 && cluster - 2 < clusterCount; }
};

// Whether a sector starts like a FAT boot sector (a jump, a sector size,
// the 55 AA mark): what tells a volume from anything else.
bool looksLikeBootSector(const std::string& sector);

// The geometry of the volume on the device. Raises RunError: 72 (disk media
// error) for a boot sector whose numbers are no FAT volume's, 57 (device
// I/O error) when the device ends before the volume does.
FatGeometry readGeometry(BlockDevice& volume);

}  // namespace meridox
