/*
 * Finds, reads and replaces files on a FAT volume by their 8.3 names. Names become the 11-byte
 * form of directory entries, and scan compares them over the sectors that directorySectors lists.
 * replaceFile does all its lookups and checks first, then writes data to free clusters, links them
 * in the FAT, points the directory entry at them and frees the old chain, with flushes between the
 * stages. The FSInfo free count is marked unknown during the change and restored at the end.
 */
#include "fatimage/FatVolume.h"

#include <algorithm>

#include "dos/FileReplace.h"
#include "dos/RunError.h"
#include "fatimage/Bytes.h"

namespace meridox {
namespace {

using namespace fatbytes;

constexpr std::size_t kEntrySize = 32;
constexpr unsigned char kDeleted = 0xE5;
constexpr unsigned char kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolumeLabel = 0x08, kArchive = 0x20, kLongName = 0x0F;
constexpr std::uint32_t kFsInfoLead = 0x41615252, kFsInfoStruct = 0x61417272, kFsInfoTrail = 0xAA550000;
constexpr std::uint32_t kUnknownFree = 0xFFFFFFFF;

// Lower-case letters are refused, not converted, so callers must pass names in upper case. Bytes
// from 0x80 up are accepted.
bool validNameByte(unsigned char c) {
    static constexpr std::string_view kRefused = "\"*+,./:;<=>?[\\]|";
    return c > 0x20 && c != 0x7F && kRefused.find(static_cast<char>(c)) == std::string_view::npos &&
           !(c >= 'a' && c <= 'z');
}

bool isFsInfo(const std::string& s) {
    return le32(s, 0) == kFsInfoLead && le32(s, 484) == kFsInfoStruct && le32(s, 508) == kFsInfoTrail;
}

}  // namespace

DosStamp dosStamp(int year, int month, int day, int hour, int minute, int second) {
    // The date has seven bits for the year, counted from 1980, so it ends at 2107. The other
    // fields are taken as given and must be in range.
    const int y = std::clamp(year, 1980, 2107) - 1980;
    DosStamp stamp;
    // The year goes in bits 9 to 15, the month in 5 to 8 and the day in 0 to 4: 15 March 2024 is
    // 44, 3 and 15, or 0x586F. Seconds are stored halved, so 13:45:30 gives 0x6DAF.
    stamp.date = static_cast<std::uint16_t>(y << 9 | month << 5 | day);
    stamp.time = static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2);
    return stamp;
}

std::optional<std::string> entryName(std::string_view name) {
    if (name == "." || name == "..") return std::string(name) + std::string(11 - name.size(), ' ');
    // Split at the first dot: README.TXT becomes README, two spaces and TXT. A second dot lands in
    // the extension, where validNameByte refuses it.
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
    std::string out(11, ' ');
    for (std::size_t i = 0; i < base.size(); ++i) out[i] = base[i];
    for (std::size_t i = 0; i < ext.size(); ++i) out[8 + i] = ext[i];
    for (std::size_t i = 0; i < 11; ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c != ' ' && !validNameByte(c)) return std::nullopt;
    }
    if (static_cast<unsigned char>(out[0]) == kDeleted) out[0] = 0x05;  // how DOS stores a name that starts with E5
    return out;
}

std::uint32_t FatEntry::firstCluster(FatType type) const {
    // Bytes 20 and 21 hold the upper half of the cluster number on FAT32 only, so the other types
    // ignore them.
    const std::uint32_t high = type == FatType::Fat32 ? le16(raw, 20) : 0;
    return (high << 16 | le16(raw, 26)) & 0x0FFFFFFF;
}

std::uint32_t FatEntry::size() const { return le32(raw, 28); }

FatVolume::FatVolume(BlockDevice& volume) : volume_(volume), g_(readGeometry(volume)), fat_(volume, g_) {}

std::string FatVolume::readSector(std::uint64_t offset) {
    std::string bytes(g_.bytesPerSector, '\0');
    checkFileStep(FileStep::List, volume_.read(offset, bytes.data(), bytes.size()));
    return bytes;
}

void FatVolume::writeBytes(std::uint64_t offset, std::string_view bytes) {
    checkFileStep(FileStep::Write, volume_.write(offset, bytes.data(), bytes.size()));
}

std::vector<std::uint64_t> FatVolume::directorySectors(FatDirectory dir) {
    std::vector<std::uint64_t> sectors;
    if (dir.cluster == 0) {
        // Cluster 0 stands for the fixed root directory, which lies between the last FAT and the
        // data area and has no chain.
        const std::uint32_t first = g_.reservedSectors + g_.fatCount * g_.fatSectors;
        for (std::uint32_t i = 0; i < g_.rootSectors; ++i) sectors.push_back(g_.sectorOffset(first + i));
        return sectors;
    }
    for (const std::uint32_t cluster : fat_.chain(dir.cluster)) {
        for (std::uint32_t i = 0; i < g_.sectorsPerCluster; ++i) {
            sectors.push_back(g_.clusterOffset(cluster) + std::uint64_t{i} * g_.bytesPerSector);
        }
    }
    return sectors;
}

std::optional<FatEntry> FatVolume::scan(FatDirectory dir, std::string_view name,
                                        std::optional<std::uint64_t>* freeSlot) {
    for (const std::uint64_t offset : directorySectors(dir)) {
        const std::string sector = readSector(offset);
        for (std::size_t at = 0; at + kEntrySize <= sector.size(); at += kEntrySize) {
            const auto first = static_cast<unsigned char>(sector[at]);
            if (first == 0 || first == kDeleted) {
                // Only the first free slot is noted. If it is still empty after a search that
                // finds nothing, the directory has no room left.
                if (freeSlot != nullptr && !*freeSlot) *freeSlot = offset + at;
                if (first == 0) return std::nullopt;  // the end of the directory
                continue;
            }
            const auto attributes = static_cast<unsigned char>(sector[at + 11]);
            // Long-name pieces and volume labels are skipped before the comparison, since their
            // first 11 bytes are not a file's name.
            if (attributes == kLongName || (attributes & kVolumeLabel) != 0) continue;
            if (sector.compare(at, 11, name) == 0) return FatEntry{offset + at, sector.substr(at, kEntrySize)};
        }
    }
    return std::nullopt;
}

std::optional<FatEntry> FatVolume::find(FatDirectory dir, std::string_view name) {
    const std::optional<std::string> entry = entryName(name);
    if (!entry) return std::nullopt;
    return scan(dir, *entry, nullptr);
}

std::optional<FatDirectory> FatVolume::directory(const std::vector<std::string>& parts) {
    FatDirectory dir = root();
    for (const std::string& part : parts) {
        // The root directory has no dot entries to find, so both names simply stay there.
        if (dir.cluster == root().cluster && (part == "." || part == "..")) continue;
        const std::optional<FatEntry> entry = find(dir, part);
        if (!entry || !entry->isDirectory()) return std::nullopt;
        const std::uint32_t cluster = entry->firstCluster(g_.type);
        // A parent entry that points to the root holds cluster 0, on FAT32 as well, where the root
        // has a real cluster number.
        dir = cluster == 0 ? root() : FatDirectory{cluster};
    }
    return dir;
}

std::uint64_t FatVolume::freeBytes() {
    if (g_.fsInfoSector != 0) {
        const std::string info = readSector(g_.sectorOffset(g_.fsInfoSector));
        // The limit also rejects the unknown mark 0xFFFFFFFF; the whole FAT is counted then.
        if (isFsInfo(info) && le32(info, 488) <= g_.clusterCount) return std::uint64_t{le32(info, 488)} * g_.clusterBytes();
    }
    return std::uint64_t{fat_.countFree()} * g_.clusterBytes();
}

std::uint32_t FatVolume::allocationHint() {
    if (g_.fsInfoSector == 0) return 2;
    const std::string info = readSector(g_.sectorOffset(g_.fsInfoSector));
    return isFsInfo(info) && g_.validCluster(le32(info, 492)) ? le32(info, 492) : 2;
}

// Runs before the first change to the volume, so a replacement cut short leaves a count marked
// unknown instead of a wrong one.
void FatVolume::markFreeUnknown() {
    if (g_.fsInfoSector == 0) return;
    std::string info = readSector(g_.sectorOffset(g_.fsInfoSector));
    if (!isFsInfo(info) || le32(info, 488) == kUnknownFree) return;
    put32(info, 488, kUnknownFree);
    writeBytes(g_.sectorOffset(g_.fsInfoSector), info);
}

// The count is right again when it was known before: the FAT itself is not
// read for it.
void FatVolume::writeFsInfo(std::int64_t freeChange, std::uint32_t lastTaken) {
    if (g_.fsInfoSector == 0) return;
    std::string info = readSector(g_.sectorOffset(g_.fsInfoSector));
    if (!isFsInfo(info)) return;
    const std::string before = info;
    // With 1000 clusters free before, 3 released and 5 taken, 998 is written. A sum outside the
    // volume's range leaves the count unknown.
    if (knownFree_ && *knownFree_ + freeChange >= 0 && *knownFree_ + freeChange <= g_.clusterCount) {
        put32(info, 488, static_cast<std::uint32_t>(*knownFree_ + freeChange));
    }
    // The next search starts after the last cluster taken. When nothing was taken lastTaken is 0,
    // and 1 is no valid cluster, so the old hint stays.
    if (g_.validCluster(lastTaken + 1)) put32(info, 492, lastTaken + 1);
    if (info != before) writeBytes(g_.sectorOffset(g_.fsInfoSector), info);
}

FatVolume::Slot FatVolume::slotFor(FatDirectory dir, std::optional<std::uint64_t> free,
                                   std::vector<std::uint32_t>& wanted) {
    if (free) return Slot{*free, false, 0, 0};
    if (dir.cluster == 0) {
        throw RunError(kTooManyFiles, RaiseSite::FileCreate, "the root directory is full");
    }
    Slot slot;
    slot.extends = true;
    slot.lastCluster = fat_.chain(dir.cluster).back();
    // replaceFile asked findFree for one cluster more than the file needs. Taking it off the end
    // here leaves wanted with the file's own clusters alone.
    slot.newCluster = wanted.back();
    wanted.pop_back();
    slot.offset = g_.clusterOffset(slot.newCluster);
    return slot;
}

namespace {

std::string newEntry(const std::string& name, const std::optional<FatEntry>& old, DosStamp now) {
    // Starting from the old entry keeps its creation stamp and its hidden and system attributes.
    // The archive bit is set either way.
    std::string raw = old ? old->raw : std::string(kEntrySize, '\0');
    raw.replace(0, 11, name);
    const auto kept = static_cast<unsigned char>(old ? old->attributes() & (kHidden | kSystem) : 0);
    raw[11] = static_cast<char>(kept | kArchive);
    if (!old) {
        put16(raw, 14, now.time);
        put16(raw, 16, now.date);
    }
    put16(raw, 18, now.date);
    put16(raw, 22, now.time);
    put16(raw, 24, now.date);
    return raw;
}

void setStart(std::string& raw, std::uint32_t cluster, std::uint32_t size, FatType type) {
    put16(raw, 20, type == FatType::Fat32 ? cluster >> 16 : 0);
    put16(raw, 26, cluster & 0xFFFF);
    put32(raw, 28, size);
}

}  // namespace

void FatVolume::writeEntry(std::uint64_t offset, const std::string& raw) {
    const std::uint64_t sectorStart = offset - offset % g_.bytesPerSector;
    // The sector is read first because it also holds other entries, 16 to a sector of 512 bytes,
    // which must be written back unchanged.
    std::string sector = readSector(sectorStart);
    sector.replace(offset - sectorStart, kEntrySize, raw);
    checkFileStep(FileStep::Replace, volume_.write(sectorStart, sector.data(), sector.size()));
}

void FatVolume::replaceFile(FatDirectory dir, std::string_view name, std::string_view bytes, DosStamp now) {
    const std::optional<std::string> entry = entryName(name);
    if (!entry || name == "." || name == "..") throw RunError(kBadFileName, RaiseSite::NameCheck);
    // The size field of a directory entry has 32 bits, so 4294967295 bytes is the most a file can
    // have.
    if (bytes.size() > 0xFFFFFFFFu) throw RunError(kDiskFull, RaiseSite::FileWrite);
    std::optional<std::uint64_t> free;
    const std::optional<FatEntry> old = scan(dir, *entry, &free);
    if (old && old->isDirectory()) throw RunError(kPathFileAccessError, RaiseSite::NotAFile, std::string(name) + " is a directory");
    if (old && (old->attributes() & kReadOnly) != 0) throw RunError(kPathFileAccessError, RaiseSite::ReadOnlyFile, std::string(name) + " is read-only");
    const std::uint32_t oldFirst = old ? old->firstCluster(g_.type) : 0;
    // Read before anything is written, so a damaged old chain raises its error while the volume is
    // still untouched. A start of 0 is an empty file, which chain would refuse.
    const std::vector<std::uint32_t> oldChain = oldFirst != 0 ? fat_.chain(oldFirst) : std::vector<std::uint32_t>{};
    const std::uint32_t clusterBytes = g_.clusterBytes();
    // Rounded up: 5000 bytes in clusters of 2048 need 3. An empty file needs none, and its entry
    // gets start 0 and size 0.
    const auto need = static_cast<std::uint32_t>((bytes.size() + clusterBytes - 1) / clusterBytes);
    const bool extends = !old && !free;
    if (extends && dir.cluster == 0) throw RunError(kTooManyFiles, RaiseSite::FileCreate, "the root directory is full");
    // The old chain is still in use at this point, so the new content needs free space of its own
    // even when it replaces a file of the same size.
    std::vector<std::uint32_t> wanted = fat_.findFree(need + (extends ? 1 : 0), allocationHint());
    const Slot slot = old ? Slot{old->offset, false, 0, 0} : slotFor(dir, free, wanted);
    const std::uint32_t lastTaken = wanted.empty() ? slot.newCluster : std::max(wanted.back(), slot.newCluster);

    // Everything is known: from here on the volume changes.
    if (g_.fsInfoSector != 0) {
        // The count must be read before markFreeUnknown overwrites it; writeFsInfo works from this
        // saved value.
        const std::string info = readSector(g_.sectorOffset(g_.fsInfoSector));
        if (isFsInfo(info) && le32(info, 488) != kUnknownFree) knownFree_ = le32(info, 488);
    }
    markFreeUnknown();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        std::string cluster(bytes.substr(i * clusterBytes, clusterBytes));
        // The last cluster is filled up with zeros, so whatever the disk held there before does
        // not remain behind the file's end.
        cluster.resize(clusterBytes, '\0');
        writeBytes(g_.clusterOffset(wanted[i]), cluster);
    }
    std::string raw = newEntry(*entry, old, now);
    setStart(raw, wanted.empty() ? 0 : wanted.front(), static_cast<std::uint32_t>(bytes.size()), g_.type);
    if (slot.extends) {
        // Zeros after the entry mark the directory's end for scan. The entry goes out with its
        // cluster, before the FAT links that cluster to the directory.
        std::string cluster(clusterBytes, '\0');
        cluster.replace(0, kEntrySize, raw);
        writeBytes(slot.offset, cluster);
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // Each cluster points to the next: 5, 9 and 10 become 5 to 9, 9 to 10, and 10 to the end
        // mark.
        fat_.setEntry(wanted[i], i + 1 < wanted.size() ? wanted[i + 1] : fat_.endOfChain());
    }
    if (slot.extends) {
        fat_.setEntry(slot.newCluster, fat_.endOfChain());
        fat_.setEntry(slot.lastCluster, slot.newCluster);
    }
    fat_.writeChanges();
    // The new chain must be on the volume before an entry points at it. Until writeEntry runs, a
    // replaced file's entry still leads to its old, unchanged chain.
    checkFileStep(FileStep::Flush, volume_.flush());
    if (!slot.extends) {
        writeEntry(slot.offset, raw);
        checkFileStep(FileStep::Flush, volume_.flush());
    }
    // Freed only now that the entry no longer points there; done sooner, a cut-short replacement
    // could leave the old entry on clusters marked free.
    for (const std::uint32_t cluster : oldChain) fat_.setEntry(cluster, 0);
    fat_.writeChanges();
    const auto taken = static_cast<std::int64_t>(need) + (extends ? 1 : 0);
    // A negative change means more taken than freed: an old chain of 3 and 5 new clusters give -2.
    // A cluster added to the directory counts as taken.
    writeFsInfo(static_cast<std::int64_t>(oldChain.size()) - taken, lastTaken);
    checkFileStep(FileStep::Flush, volume_.flush());
}

std::string FatVolume::readFile(const FatEntry& entry) {
    std::string out;
    const std::uint32_t first = entry.firstCluster(g_.type);
    if (first == 0) return out;
    for (const std::uint32_t cluster : fat_.chain(first)) {
        std::string bytes(g_.clusterBytes(), '\0');
        checkFileStep(FileStep::Look, volume_.read(g_.clusterOffset(cluster), bytes.data(), bytes.size()));
        out += bytes;
        // Stops once the size is reached, so clusters chained beyond it are not read.
        if (out.size() >= entry.size()) break;
    }
    // Cuts off the padding of the last cluster. A chain shorter than the recorded size gives just
    // the bytes it holds.
    out.resize(std::min<std::size_t>(out.size(), entry.size()));
    return out;
}

}  // namespace meridox
