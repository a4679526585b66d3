#pragma once
// The file allocation table of a volume: entries read a sector at a time as
// they are needed and kept, changes held until they are written to every
// copy of the table at once.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fatimage/BlockDevice.h"
#include "fatimage/BootSector.h"

namespace meridox {

class FatTable {
public:
    FatTable(BlockDevice& volume, const FatGeometry& geometry) : volume_(volume), g_(geometry) {}

    std::uint32_t entry(std::uint32_t cluster);
    void setEntry(std::uint32_t cluster, std::uint32_t value);
    std::uint32_t endOfChain() const;
    bool isEnd(std::uint32_t value) const;

    // The clusters of a chain from its first. Raises RunError 72 for a
    // chain that leaves the volume's clusters, meets a free or bad cluster,
    // or runs in a loop.
    std::vector<std::uint32_t> chain(std::uint32_t first);

    // Free clusters, searched from the hint on and round, none taken yet.
    // Raises RunError 61 (disk full) when there are not that many.
    std::vector<std::uint32_t> findFree(std::uint32_t count, std::uint32_t hint);

    // Every free cluster counted: reads the whole table.
    std::uint32_t countFree();

    // Writes the changed sectors to every copy of the table in use.
    void writeChanges();
    bool changed() const { return !dirty_.empty(); }

private:
    unsigned char byteAt(std::uint64_t offset);
    void setByte(std::uint64_t offset, unsigned char value);
    std::string& sector(std::uint32_t index);
    std::uint32_t readFat() const { return g_.onlyFat < 0 ? 0 : static_cast<std::uint32_t>(g_.onlyFat); }

    BlockDevice& volume_;
    FatGeometry g_;
    std::map<std::uint32_t, std::string> sectors_;
    std::set<std::uint32_t> dirty_;
};

}  // namespace meridox
