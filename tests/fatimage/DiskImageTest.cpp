// Finding the FAT volume in an image, and refusing what holds none.
#include "fatimage/DiskImage.h"

#include <gtest/gtest.h>

#include <variant>

#include "support/FatImages.h"

namespace meridox {
namespace {

using test::ImageKind;

// A VHD footer of a disk type (2 fixed, 3 dynamic), big-endian fields.
std::string vhdFooter(unsigned char diskType) {
    // All other fields stay zero, the checksum included, so the tests rest on the signature and
    // the type alone.
    std::string footer(512, '\0');
    footer.replace(0, 8, "conectix");
    // The type is a four-byte field at offset 60. Big-endian order puts its lowest byte at 63, and
    // the three before it stay zero.
    footer[63] = static_cast<char>(diskType);
    return footer;
}

// Returns the image as bytes, so callers can append to it without touching the file. The check is
// an EXPECT because ASSERT cannot be used in a function that returns a value.
std::string floppyBytes(const test::ScratchDir& scratch) {
    const auto made = test::makeImage(scratch, ImageKind::Floppy12, "floppy.img");
    EXPECT_FALSE(made.path.empty());
    return test::readBytes(made.path);
}

TEST(DiskImage, AFloppyImageIsOneVolumeFromItsFirstByte) {
    test::ScratchDir scratch;
    const std::string bytes = floppyBytes(scratch);
    MemoryDevice image(bytes);
    // Partition 0 leaves the choice to findVolume. std::get throws if the variant holds a refusal,
    // which fails the test at this line.
    const auto layout = std::get<ImageLayout>(findVolume(image, 0));
    EXPECT_EQ(layout.container, ImageContainer::Raw);
    EXPECT_EQ(layout.partition, 0);
    EXPECT_EQ(layout.offset, 0u);
    EXPECT_EQ(layout.length, bytes.size());
    // The same image is refused when a partition is asked for by number: the volume starts at byte
    // 0, so there is no table to look the number up in.
    const auto asked = std::get<ImageRefusal>(findVolume(image, 1));
    EXPECT_EQ(asked.kind, ImageRefusal::Kind::NotFat);
    EXPECT_NE(asked.why.find("no partition table"), std::string::npos) << asked.why;
}

TEST(DiskImage, AFixedVhdIsTheRawImageWithoutItsFooter) {
    test::ScratchDir scratch;
    const std::string bytes = floppyBytes(scratch);
    // The footer adds 512 bytes at the end, and the expected length leaves them out.
    MemoryDevice image(bytes + vhdFooter(2));
    const auto layout = std::get<ImageLayout>(findVolume(image, 0));
    EXPECT_EQ(layout.container, ImageContainer::FixedVhd);
    EXPECT_EQ(layout.length, bytes.size());
}

TEST(DiskImage, PartitionsFollowTheTableAndDosPicksTheFirstFatOne) {
    test::ScratchDir scratch;
    const auto made = test::makeImage(scratch, ImageKind::Partitioned16, "disk.img");
    ASSERT_FALSE(made.path.empty());
    // A Linux partition first, then the FAT16 one: DOS skips the first.
    ASSERT_EQ(test::runTool("printf 'start=100, size=900, type=83\\nstart=2048, type=6\\n' | sfdisk -q '" + made.path + "'").status, 0);
    // The bytes are read only now, after sfdisk has written the new table; read earlier, they
    // would still hold the old one.
    MemoryDevice image(test::readBytes(made.path));
    const auto chosen = std::get<ImageLayout>(findVolume(image, 0));
    EXPECT_EQ(chosen.partition, 2);
    EXPECT_EQ(chosen.partitionType, 6);
    EXPECT_EQ(chosen.offset, made.volumeOffset);
    // The second entry names no size, so sfdisk runs it to the end of the disk: 48 MiB less the
    // 2048 sectors (1 MiB) before it leaves 47 MiB.
    EXPECT_EQ(chosen.length, 48u * 1024 * 1024 - made.volumeOffset);
    EXPECT_EQ(std::get<ImageLayout>(findVolume(image, 2)).offset, made.volumeOffset);

    struct Refused {
        int partition;
        const char* why;
    };
    // Partition 1 exists but has the wrong type, while 3 and 4 are empty slots of the four in the
    // table. The kind of refusal is the same, so only the text tells them apart.
    for (const Refused& row : {Refused{1, "type 83"}, Refused{3, "no partition 3"}, Refused{4, "no partition 4"}}) {
        const auto refused = std::get<ImageRefusal>(findVolume(image, row.partition));
        EXPECT_EQ(refused.kind, ImageRefusal::Kind::NotFat);
        EXPECT_NE(refused.why.find(row.why), std::string::npos) << refused.why;
    }
}

TEST(DiskImage, ContainersThisProgramDoesNotReadAreRefusedWithTheWayToConvertThem) {
    // A dynamic VHD carries a copy of its footer at the start as well as the one at the end.
    std::string dynamicVhd = vhdFooter(3) + std::string(4096, '\0') + vhdFooter(3);
    std::string vdi(4096, '\0');
    vdi.replace(0x40, 4, std::string("\x7F\x10\xDA\xBE", 4));
    struct Row {
        const char* name;
        std::string bytes;
        const char* what;
    };
    // The second dynamic row has zeros where the copy at the start would be, so it can be
    // recognised only from its end. Its type is 4, and it is still expected to be called dynamic.
    const Row rows[] = {
        {"dynamic VHD", dynamicVhd, "dynamic"},
        {"dynamic VHD, footer only", std::string(4096, '\0') + vhdFooter(4), "dynamic"},
        {"qcow2", std::string("QFI\xFB", 4) + std::string(4096, '\0'), "qcow2"},
        {"VDI", vdi, "VDI"},
        {"VMDK sparse", "KDMV" + std::string(4096, '\0'), "VMDK"},
        {"VMDK descriptor", "# Disk DescriptorFile\nversion=1\n" + std::string(4096, '\0'), "VMDK"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryDevice image(row.bytes);
        const auto refused = std::get<ImageRefusal>(findVolume(image, 0));
        // The kind must be Container and not NotFat, because the answer here is advice on
        // converting the file, not that it holds no FAT volume.
        EXPECT_EQ(refused.kind, ImageRefusal::Kind::Container);
        EXPECT_NE(refused.why.find(row.what), std::string::npos) << refused.why;
        EXPECT_NE(refused.why.find("qemu-img convert -O raw"), std::string::npos) << refused.why;
    }
}

TEST(DiskImage, ACdImageAndBytesWithNoFileSystemAreNoFatVolume) {
    std::string iso(64 * 1024, '\0');
    // ISO 9660 puts its first volume descriptor in sector 16 of 2048 bytes, at 0x8000. The first
    // byte there is the descriptor's type, so the identifier starts one byte later.
    iso.replace(0x8001, 5, "CD001");
    MemoryDevice cd(iso);
    EXPECT_EQ(std::get<ImageRefusal>(findVolume(cd, 0)).kind, ImageRefusal::Kind::CdImage);
    // An empty image, one shorter than a sector and one of zeros only: the first two must be
    // refused without a whole boot sector to read.
    for (const std::string& bytes : {std::string(), std::string(100, 'x'), std::string(1 << 20, '\0')}) {
        MemoryDevice image(bytes);
        EXPECT_EQ(std::get<ImageRefusal>(findVolume(image, 0)).kind, ImageRefusal::Kind::NotFat) << bytes.size();
    }
}

}  // namespace
}  // namespace meridox

namespace meridox {
namespace {

TEST(DiskImage, LogicalDrivesFollowTheExtendedPartitionsChain) {
    test::ScratchDir scratch;
    const std::string path = scratch / "disk.img";
    // A Linux primary, then an extended partition with two logical drives:
    // a Linux one and a FAT16 one.
    const std::string layout = "label: dos\nstart=2048, size=2048, type=83\nstart=4096, type=5\n"
                               "start=6144, size=4096, type=83\nstart=12288, size=40960, type=6\n";
    ASSERT_EQ(test::runTool("truncate -s 32M '" + path + "' && printf '" + layout + "' | sfdisk -q '" + path + "'").status, 0);
    ASSERT_EQ(test::runTool("mkfs.fat -F 16 --offset=12288 '" + path + "' 20480").status, 0);
    // mkfs.fat takes its offset in sectors and its size in KiB: 20480 KiB is 40960 sectors, the
    // size of the last partition in the layout.
    MemoryDevice image(test::readBytes(path));
    // No primary FAT partition: DOS gives the letter to the FAT logical drive.
    const auto chosen = std::get<ImageLayout>(findVolume(image, 0));
    // Logical drives are numbered from 5 however many primary slots are in use, so the Linux drive
    // is 5 and the FAT16 one 6, though there are only two primary entries.
    EXPECT_EQ(chosen.partition, 6);
    EXPECT_EQ(chosen.offset, 12288u * 512);
    EXPECT_EQ(chosen.length, 40960u * 512);
    EXPECT_EQ(std::get<ImageLayout>(findVolume(image, 6)).offset, 12288u * 512);
    EXPECT_NE(std::get<ImageRefusal>(findVolume(image, 5)).why.find("type 83"), std::string::npos);
    EXPECT_NE(std::get<ImageRefusal>(findVolume(image, 7)).why.find("no partition 7"), std::string::npos);
    // Partition 2 is the extended partition itself. It only holds other partitions, so asking for
    // it is refused by its type.
    EXPECT_NE(std::get<ImageRefusal>(findVolume(image, 2)).why.find("type 05"), std::string::npos);
}

TEST(DiskImage, AnExtendedChainThatLoopsEnds) {
    // The extended partition's second boot record links to itself.
    std::string disk(64 * 512, '\0');
    // Writes one slot of a partition table: the table starts at byte 446 of its sector, with 16
    // bytes a slot, and start and count are little-endian at 8 and 12. Slot 1 of sector 8 begins
    // at 4096 + 446 + 16 = 4558.
    const auto entry = [&disk](std::size_t sector, int slot, unsigned char type, std::uint32_t start, std::uint32_t count) {
        const std::size_t at = sector * 512 + 446 + 16 * static_cast<std::size_t>(slot);
        disk[at + 4] = static_cast<char>(type);
        for (int i = 0; i < 4; ++i) {
            disk[at + 8 + static_cast<std::size_t>(i)] = static_cast<char>(start >> (8 * i));
            disk[at + 12 + static_cast<std::size_t>(i)] = static_cast<char>(count >> (8 * i));
        }
        // Every sector that gets an entry also gets the boot record signature, so the walk cannot
        // end early for lack of one.
        disk[sector * 512 + 510] = static_cast<char>(0x55);
        disk[sector * 512 + 511] = static_cast<char>(0xAA);
    };
    // The extended partition runs from sector 8 to the end of the 64 sectors.
    entry(0, 0, 0x05, 8, 56);
    entry(8, 0, 0x83, 1, 4);
    // A link counts from the start of the extended partition, not from the record that holds it: 8
    // + 8 leads to sector 16.
    entry(8, 1, 0x05, 8, 8);
    entry(16, 0, 0x83, 1, 4);
    // The same numbers in sector 16 lead to 8 + 8 = 16 again, the record itself.
    entry(16, 1, 0x05, 8, 8);
    MemoryDevice image(disk);
    EXPECT_EQ(std::get<ImageRefusal>(findVolume(image, 0)).kind, ImageRefusal::Kind::NotFat);
    // A walk that went on numbering the repeated drive would come to a 70th partition of type 83.
    // The refusal must say instead that there is none.
    EXPECT_NE(std::get<ImageRefusal>(findVolume(image, 70)).why.find("no partition 70"), std::string::npos);
}

}  // namespace
}  // namespace meridox
