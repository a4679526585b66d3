/*
 * Builds the image in one string, from the constructor alone. After the boot sector and the two
 * reserved FAT entries, the entries are added in the order given: each takes the next free
 * clusters, has its chain written to both FATs and gets a slot in its parent directory. A
 * directory must therefore be listed before anything inside it, or the lookup of the parent
 * throws.
 */
#pragma once
// A 1.44 MB FAT12 floppy image made in memory, laid out as FORMAT lays out
// a blank one, with directories and files put in it: for tests that cannot
// call mkfs.fat and mtools (under wine).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace meridox::test {

struct FloppyEntry {
    std::string path;  // "WC30\\DOORS\\QX.EXE", upper case 8.3 parts
    bool directory = false;
    // Ignored for a directory.
    std::string content;
};

class FatFloppy {
public:
    static constexpr std::uint32_t kSector = 512;
    static constexpr std::uint32_t kRootStart = 19;  // 1 reserved + 2 FATs of 9 sectors
    static constexpr std::uint32_t kDataStart = 33;  // after 14 sectors of root directory

    // The zero fill matters: a zero FAT entry is a free cluster, and a zero first byte marks a
    // free directory slot, which freeSlot looks for.
    explicit FatFloppy(const std::vector<FloppyEntry>& entries) : bytes_(2880 * kSector, '\0') {
        const unsigned char boot[] = {0xEB, 0x3C, 0x90, 'M', 'S', 'D', 'O', 'S', '5', '.', '0', 0x00, 0x02, 0x01, 0x01,
                                      0x00, 0x02, 0xE0, 0x00, 0x40, 0x0B, 0xF0, 0x09, 0x00, 0x12, 0x00, 0x02};
        for (std::size_t i = 0; i < sizeof boot; ++i) bytes_[i] = static_cast<char>(boot[i]);
        bytes_[510] = static_cast<char>(0x55);
        bytes_[511] = static_cast<char>(0xAA);
        // Entries 0 and 1 are reserved in a FAT, so the first cluster for data is 2.
        setFat(0, 0xFF0);
        setFat(1, 0xFFF);
        for (const FloppyEntry& entry : entries) add(entry);
    }
    const std::string& bytes() const { return bytes_; }

private:
    // Entries are 12 bits, so two share three bytes, and the neighbour's half of the middle byte
    // must be kept. Cluster 2 takes byte 3 and the low half of byte 4; cluster 3 takes the high
    // half of byte 4 and byte 5. Both FAT copies get the same value.
    void setFat(std::uint32_t cluster, std::uint32_t value) {
        for (std::uint32_t copy = 0; copy < 2; ++copy) {
            const std::size_t at = (1 + copy * 9) * kSector + cluster + cluster / 2;
            auto lo = static_cast<unsigned char>(bytes_[at]);
            auto hi = static_cast<unsigned char>(bytes_[at + 1]);
            if ((cluster & 1) != 0) {
                lo = static_cast<unsigned char>((lo & 0x0F) | (value & 0x0F) << 4);
                hi = static_cast<unsigned char>(value >> 4);
            } else {
                lo = static_cast<unsigned char>(value & 0xFF);
                hi = static_cast<unsigned char>((hi & 0xF0) | (value >> 8 & 0x0F));
            }
            bytes_[at] = static_cast<char>(lo);
            bytes_[at + 1] = static_cast<char>(hi);
        }
    }
    // A cluster is one sector, and numbering starts at 2: cluster 2 is sector 33, byte 16896.
    static std::size_t clusterAt(std::uint32_t cluster) { return (kDataStart + cluster - 2) * kSector; }

    // The first free 32-byte slot of a directory (0: the root).
    std::size_t freeSlot(std::uint32_t dir) const {
        const std::size_t start = dir == 0 ? kRootStart * kSector : clusterAt(dir);
        // A subdirectory is a single cluster of 16 slots, two of them taken by "." and ".."; the
        // root has 224.
        const std::size_t end = dir == 0 ? kDataStart * kSector : start + kSector;
        for (std::size_t at = start; at < end; at += 32) {
            if (bytes_[at] == '\0') return at;
        }
        return end;  // full: the tests put few entries in a directory
    }
    void putEntry(std::uint32_t dir, const std::string& name, unsigned char attributes, std::uint32_t cluster,
                  std::uint32_t size) {
        const std::size_t at = freeSlot(dir);
        // The name is stored without its dot, base padded to 8 and extension to 3: "QX.EXE"
        // becomes "QX", six spaces, "EXE".
        std::string raw(11, ' ');
        const std::size_t dot = name.find('.');
        raw.replace(0, std::min<std::size_t>(name.substr(0, dot).size(), 8), name.substr(0, dot));
        if (dot != std::string::npos) raw.replace(8, name.size() - dot - 1, name.substr(dot + 1));
        // The split at the dot would garble these two names, so they are stored as they stand.
        if (name == "." || name == "..") raw = name + std::string(11 - name.size(), ' ');
        bytes_.replace(at, 11, raw);
        bytes_[at + 11] = static_cast<char>(attributes);
        bytes_[at + 24] = 0x21;  // 1980-01-01
        bytes_[at + 26] = static_cast<char>(cluster & 0xFF);
        bytes_[at + 27] = static_cast<char>(cluster >> 8);
        for (int i = 0; i < 4; ++i) bytes_[at + 28 + static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i));
    }
    void add(const FloppyEntry& entry) {
        const std::size_t cut = entry.path.rfind('\\');
        const std::string parent = cut == std::string::npos ? "" : entry.path.substr(0, cut);
        const std::string name = cut == std::string::npos ? entry.path : entry.path.substr(cut + 1);
        const std::uint32_t dir = parent.empty() ? 0 : dirs_.at(parent);
        // Rounds up: 600 bytes take 2 clusters. An empty file takes none, and its entry then has
        // first cluster 0.
        const std::uint32_t clusters = entry.directory ? 1 : static_cast<std::uint32_t>((entry.content.size() + kSector - 1) / kSector);
        const std::uint32_t first = clusters == 0 ? 0 : next_;
        // Each cluster points to the next and the last holds the end mark: two clusters from 5
        // give 5 -> 6 and 6 -> 0xFFF.
        for (std::uint32_t i = 0; i < clusters; ++i) setFat(next_ + i, i + 1 < clusters ? next_ + i + 1 : 0xFFF);
        next_ += clusters;
        if (entry.directory) {
            dirs_[entry.path] = first;
            // These come first so that they fill the new directory's first two slots. The ".."
            // entry holds the parent's cluster, 0 for the root.
            putEntry(first, ".", 0x10, first, 0);
            putEntry(first, "..", 0x10, dir, 0);
            putEntry(dir, name, 0x10, first, 0);
            return;
        }
        if (first != 0) bytes_.replace(clusterAt(first), entry.content.size(), entry.content);
        putEntry(dir, name, 0x20, first, static_cast<std::uint32_t>(entry.content.size()));
    }

    std::string bytes_;
    // Full path of each directory added so far, to its cluster; the root is not in it and is
    // written as 0.
    std::map<std::string, std::uint32_t> dirs_;
    std::uint32_t next_ = 2;
};

}  // namespace meridox::test
