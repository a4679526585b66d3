/*
 * Reads and changes FAT entries through a cache of the table's sectors. entry and setEntry work
 * out byte offsets for the three entry widths, and byteAt and setByte map those to cached sectors,
 * which sector loads on first use. setByte notes each changed sector in dirty_; nothing reaches
 * the volume until writeChanges. That call does not flush the device, so a caller that depends on
 * write order must do so itself.
 */
#include "fatimage/FatTable.h"

#include "dos/FileReplace.h"
#include "dos/RunError.h"

namespace meridox {
namespace {

[[noreturn]] void badChain(const std::string& why) {
    throw RunError(kDiskMediaError, RaiseSite::FileLook, "a bad cluster chain: " + why);
}

}  // namespace

std::string& FatTable::sector(std::uint32_t index) {
    auto found = sectors_.find(index);
    if (found != sectors_.end()) return found->second;
    std::string bytes(g_.bytesPerSector, '\0');
    // Reads come from one copy of the table: the first, or the active one when mirroring is off.
    const std::uint64_t first = g_.reservedSectors + std::uint64_t{readFat()} * g_.fatSectors;
    checkFileStep(FileStep::Look, volume_.read(g_.sectorOffset(first + index), bytes.data(), bytes.size()));
    // A failed read throws before this point, so no half-read sector enters the cache. Later
    // insertions into the map leave the returned reference valid.
    return sectors_.emplace(index, std::move(bytes)).first->second;
}

unsigned char FatTable::byteAt(std::uint64_t offset) {
    const std::string& s = sector(static_cast<std::uint32_t>(offset / g_.bytesPerSector));
    return static_cast<unsigned char>(s[offset % g_.bytesPerSector]);
}

void FatTable::setByte(std::uint64_t offset, unsigned char value) {
    const auto index = static_cast<std::uint32_t>(offset / g_.bytesPerSector);
    // sector loads the sector before the byte changes, so every index in dirty_ has its bytes in
    // sectors_.
    sector(index)[offset % g_.bytesPerSector] = static_cast<char>(value);
    dirty_.insert(index);
}

std::uint32_t FatTable::entry(std::uint32_t cluster) {
    switch (g_.type) {
        case FatType::Fat12: {
            // An entry is one and a half bytes. Cluster 4 starts at byte 6 and takes the low 12
            // bits of the pair; cluster 5 starts at byte 7 and takes the high 12. The pair can
            // straddle two sectors: cluster 341 uses bytes 511 and 512, so each byte is fetched by
            // itself.
            const std::uint64_t at = cluster + cluster / 2;
            const std::uint32_t pair = byteAt(at) | static_cast<std::uint32_t>(byteAt(at + 1)) << 8;
            return (cluster & 1) != 0 ? pair >> 4 : pair & 0x0FFF;
        }
        case FatType::Fat16: {
            const std::uint64_t at = std::uint64_t{cluster} * 2;
            return byteAt(at) | static_cast<std::uint32_t>(byteAt(at + 1)) << 8;
        }
        case FatType::Fat32: {
            const std::uint64_t at = std::uint64_t{cluster} * 4;
            std::uint32_t value = 0;
            for (int i = 3; i >= 0; --i) value = value << 8 | byteAt(at + static_cast<std::uint64_t>(i));
            return value & 0x0FFFFFFF;
        }
    }
    return 0;
}

void FatTable::setEntry(std::uint32_t cluster, std::uint32_t value) {
    switch (g_.type) {
        case FatType::Fat12: {
            const std::uint64_t at = cluster + cluster / 2;
            const std::uint32_t pair = byteAt(at) | static_cast<std::uint32_t>(byteAt(at + 1)) << 8;
            // The four bits that belong to the neighbouring entry are kept. For an odd cluster,
            // pair 0xABCD and value 0x123 give 0x123D.
            const std::uint32_t next = (cluster & 1) != 0 ? (pair & 0x000F) | (value & 0x0FFF) << 4
                                                          : (pair & 0xF000) | (value & 0x0FFF);
            setByte(at, static_cast<unsigned char>(next & 0xFF));
            setByte(at + 1, static_cast<unsigned char>(next >> 8));
            return;
        }
        case FatType::Fat16: {
            const std::uint64_t at = std::uint64_t{cluster} * 2;
            setByte(at, static_cast<unsigned char>(value & 0xFF));
            setByte(at + 1, static_cast<unsigned char>(value >> 8 & 0xFF));
            return;
        }
        case FatType::Fat32: {
            // The top four bits are reserved and kept.
            const std::uint64_t at = std::uint64_t{cluster} * 4;
            const std::uint32_t kept = static_cast<std::uint32_t>(byteAt(at + 3)) & 0xF0;
            const std::uint32_t next = (value & 0x0FFFFFFF) | kept << 24;
            for (int i = 0; i < 4; ++i) setByte(at + static_cast<std::uint64_t>(i), static_cast<unsigned char>(next >> (8 * i)));
            return;
        }
    }
}

std::uint32_t FatTable::endOfChain() const {
    switch (g_.type) {
        case FatType::Fat12: return 0x0FFF;
        case FatType::Fat16: return 0xFFFF;
        case FatType::Fat32: return 0x0FFFFFFF;
    }
    return 0x0FFFFFFF;
}

// Several values end a chain, for instance 0x0FF8 to 0x0FFF on FAT12, though endOfChain gives just
// the highest for writing.
bool FatTable::isEnd(std::uint32_t value) const {
    switch (g_.type) {
        case FatType::Fat12: return value >= 0x0FF8;
        case FatType::Fat16: return value >= 0xFFF8;
        case FatType::Fat32: return value >= 0x0FFFFFF8;
    }
    return true;
}

std::vector<std::uint32_t> FatTable::chain(std::uint32_t first) {
    std::vector<std::uint32_t> clusters;
    std::uint32_t at = first;
    while (true) {
        // The bad-cluster mark is caught here too: 0x0FF7 is 4087, beyond the highest number,
        // 4085, that a FAT12 volume can have. A first cluster of 0 also fails, so callers handle
        // empty files themselves.
        if (!g_.validCluster(at)) badChain("cluster " + std::to_string(at) + " is out of range");
        // No chain can hold more clusters than the volume has, so a count finds a loop without
        // remembering the clusters visited.
        if (clusters.size() >= g_.clusterCount) badChain("a loop");
        clusters.push_back(at);
        const std::uint32_t next = entry(at);
        if (isEnd(next)) return clusters;
        if (next == 0) badChain("a free cluster inside the chain");
        at = next;
    }
}

std::vector<std::uint32_t> FatTable::findFree(std::uint32_t count, std::uint32_t hint) {
    std::vector<std::uint32_t> found;
    if (count == 0) return found;
    const std::uint32_t start = g_.validCluster(hint) ? hint - 2 : 0;
    for (std::uint32_t i = 0; i < g_.clusterCount && found.size() < count; ++i) {
        // Wraps at the end of the volume: with 10 clusters and hint 9, the order is 9, 10, 11, 2,
        // 3 and so on. An invalid hint starts the search at 2.
        const std::uint32_t cluster = 2 + (start + i) % g_.clusterCount;
        if (entry(cluster) == 0) found.push_back(cluster);
    }
    if (found.size() < count) throw RunError(kDiskFull, RaiseSite::FileWrite, "no free cluster left on the image");
    return found;
}

std::uint32_t FatTable::countFree() {
    std::uint32_t free = 0;
    for (std::uint32_t c = 2; c - 2 < g_.clusterCount; ++c) free += entry(c) == 0 ? 1 : 0;
    return free;
}

void FatTable::writeChanges() {
    for (std::uint32_t copy = 0; copy < g_.fatCount; ++copy) {
        // With mirroring off, the inactive copies are left as they are.
        if (g_.onlyFat >= 0 && copy != readFat()) continue;
        const std::uint64_t first = g_.reservedSectors + std::uint64_t{copy} * g_.fatSectors;
        for (const std::uint32_t index : dirty_) {
            const std::string& bytes = sectors_.at(index);
            checkFileStep(FileStep::Write, volume_.write(g_.sectorOffset(first + index), bytes.data(), bytes.size()));
        }
    }
    // Reached only when every write succeeded; after a failure the sectors stay marked as changed.
    dirty_.clear();
}

}  // namespace meridox
