// What a replace refuses before it writes anything: each case gives the
// error DOS would give and leaves the image byte for byte as it was.
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "dos/RunError.h"
#include "fatimage/DiskImage.h"
#include "fatimage/FatTable.h"
#include "fatimage/FatVolume.h"
#include "support/FatImages.h"

namespace meridox {
namespace {

using test::ImageKind;
using test::MadeImage;

// The first cluster of a file that mtools wrote, found through the volume.
std::uint32_t firstClusterOf(std::string bytes, const std::string& name) {
    // The volume is opened over the whole device, so this suits only images whose file system
    // starts at byte 0. The file must exist, because the result of find is used without a check.
    MemoryDevice device(std::move(bytes));
    FatVolume volume(device);
    // The type matters because only FAT32 keeps a high half of the cluster number in the directory
    // entry.
    return volume.find(volume.root(), name)->firstCluster(volume.geometry().type);
}

// The image with FAT entries set in every copy.
std::string withFatEntries(std::string bytes, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
    MemoryDevice device(std::move(bytes));
    const FatGeometry geometry = readGeometry(device);
    FatTable fat(device, geometry);
    for (const auto& [cluster, value] : entries) fat.setEntry(cluster, value);
    // The table has to be written back before the device's bytes are taken, or the result could
    // lack the new entries.
    fat.writeChanges();
    return device.bytes();
}

// The two functions run in turn: prepare works on the image file through mtools, then damage gets
// the bytes read back from that file. What damage returns is the state the replace must leave
// alone.
struct FaultCase {
    const char* name;
    ImageKind kind;
    const char* mkfsOptions;
    // Prepares the image with mtools (given the image) and returns the
    // bytes to write into it.
    std::function<std::string(const MadeImage&, const test::ScratchDir&)> prepare;
    // Changes the image's bytes further, after mtools.
    std::function<std::string(std::string)> damage;
    std::string file;
    // The number of the RunError expected. The test starts from 0, so a replace that goes through
    // does not match.
    int error;
};

// Each call writes over the same in.bin, and -o keeps mcopy from asking when the name is already
// on the image.
std::string copyIn(const MadeImage& image, const test::ScratchDir& scratch, const std::string& name, std::size_t size) {
    test::writeBytes(scratch / "in.bin", std::string(size, 'x'));
    const auto run = test::mtools(image, "mcopy", "-o '" + (scratch / "in.bin") + "' ::" + name);
    EXPECT_EQ(run.status, 0) << run.output;
    return std::string(size, 'x');
}

// Stands in as the damage step for cases whose fault is already complete once mtools has run.
std::string none(std::string bytes) { return bytes; }

const std::string kBatch = "@ECHO OFF\r\nDOOR.EXE\r\n";

// An old DOORX.BAT three sectors long, whose chain a case then damages; the
// batch to write over it.
std::string oldThreeSectorFile(const MadeImage& image, const test::ScratchDir& scratch) {
    // The damaging cases count on clusters of one sector lying in a row, so that the chain is
    // first, first + 1, first + 2.
    copyIn(image, scratch, "DOORX.BAT", 3 * 512);
    return kBatch;
}

std::vector<FaultCase> faultCases() {
    return {
        {"RootDirectoryFull", ImageKind::Floppy12, "-r 16",
         [](const MadeImage& image, const test::ScratchDir& scratch) {
             // The -r 16 option gives the root directory 16 entries and on FAT12 it cannot grow.
             // F0.TXT to F15.TXT take them all, leaving none for DOORX.BAT.
             for (int i = 0; i < 16; ++i) copyIn(image, scratch, "F" + std::to_string(i) + ".TXT", 10);
             return kBatch;
         },
         none, "DOORX.BAT", kTooManyFiles},
        {"DiskFull", ImageKind::Floppy12, "",
         [](const MadeImage&, const test::ScratchDir&) { return std::string(1500 * 1024, 'b'); }, none, "DOORX.BAT",
         kDiskFull},
        {"OldChainRunsInALoop", ImageKind::Floppy12, "",
         oldThreeSectorFile,
         [](std::string bytes) {
             // The helper gets a copy here because the bytes themselves are moved on the next
             // line.
             const std::uint32_t first = firstClusterOf(bytes, "DOORX.BAT");
             // The last cluster's end mark is replaced by a link to the first, so following the
             // chain never comes to an end.
             return withFatEntries(std::move(bytes), {{first + 2, first}});
         },
         "DOORX.BAT", kDiskMediaError},
        {"OldChainLeavesTheVolume", ImageKind::Fat32, "",
         oldThreeSectorFile,
         [](std::string bytes) {
             const std::uint32_t first = firstClusterOf(bytes, "DOORX.BAT");
             // The value lies below 0x0FFFFFF8, where FAT32's end marks begin, so it reads as a
             // link, and to a cluster far past the end of this volume.
             return withFatEntries(std::move(bytes), {{first, 0x0FFFFFF0}});
         },
         "DOORX.BAT", kDiskMediaError},
        {"FreeClusterInsideTheChain", ImageKind::Fat32, "",
         oldThreeSectorFile,
         [](std::string bytes) {
             const std::uint32_t first = firstClusterOf(bytes, "DOORX.BAT");
             // A zero entry means a free cluster, so the chain runs into one after its first link,
             // while the directory entry still gives 1536 bytes.
             return withFatEntries(std::move(bytes), {{first + 1, 0}});
         },
         "DOORX.BAT", kDiskMediaError},
        {"TruncatedImage", ImageKind::Floppy12, "",
         [](const MadeImage&, const test::ScratchDir&) { return kBatch; },
         [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }, "DOORX.BAT", kDeviceIoError},
        {"MalformedBootSector", ImageKind::Floppy12, "",
         [](const MadeImage&, const test::ScratchDir&) { return kBatch; },
         [](std::string bytes) {
             bytes[13] = 3;  // sectors per cluster: no power of two
             return bytes;
         },
         "DOORX.BAT", kDiskMediaError},
        {"ReadOnlyOldFile", ImageKind::Floppy12, "",
         [](const MadeImage& image, const test::ScratchDir& scratch) {
             copyIn(image, scratch, "DOORX.BAT", 10);
             // The attribute is set after the copy, since the file has to be there first.
             EXPECT_EQ(test::mtools(image, "mattrib", "+r ::DOORX.BAT").status, 0);
             return kBatch;
         },
         none, "DOORX.BAT", kPathFileAccessError},
        {"NameIsADirectory", ImageKind::Floppy12, "",
         [](const MadeImage& image, const test::ScratchDir&) {
             EXPECT_EQ(test::mtools(image, "mmd", "::DOORX.BAT").status, 0);
             return kBatch;
         },
         none, "DOORX.BAT", kPathFileAccessError},
    };
}

class RefusedReplace : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RefusedReplace, GivesDosErrorAndLeavesTheImageUnchanged) {
    const FaultCase& row = GetParam();
    test::ScratchDir scratch;
    const MadeImage made = test::makeImage(scratch, row.kind, "disk.img", row.mkfsOptions);
    ASSERT_FALSE(made.path.empty());
    const std::string bytes = row.prepare(made, scratch);
    // The copy kept for comparison is taken after the damage, so the last check asks whether the
    // replace changed anything, not whether the image is sound.
    const std::string before = row.damage(test::readBytes(made.path));
    MemoryDevice device(before);
    // Stays 0 unless a RunError is caught.
    int number = 0;
    // Finding and opening the volume are inside the try as well, because a damaged image may be
    // refused there, before the replace is reached.
    try {
        const auto layout = findVolume(device, 0);
        // A refusal would be a different result from a DOS error, so it ends the test with its
        // reason.
        ASSERT_TRUE(std::holds_alternative<ImageLayout>(layout)) << std::get<ImageRefusal>(layout).why;
        FatVolume volume(device);
        volume.replaceFile(volume.root(), row.file, bytes, dosStamp(2026, 1, 2, 3, 4, 5));
    } catch (const RunError& error) {
        number = error.number();
    }
    EXPECT_EQ(number, row.error);
    // Compared inside EXPECT_TRUE so that a failure prints one line and not two whole disk images.
    EXPECT_TRUE(device.bytes() == before) << "the image changed";
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedReplace, ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meridox
