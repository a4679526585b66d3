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
    std::string footer(512, '\0');
    footer.replace(0, 8, "conectix");
    footer[63] = static_cast<char>(diskType);
    return footer;
}

std::string floppyBytes(const test::ScratchDir& scratch) {
    const auto made = test::makeImage(scratch, ImageKind::Floppy12, "floppy.img");
    EXPECT_FALSE(made.path.empty());
    return test::readBytes(made.path);
}

TEST(DiskImage, AFloppyImageIsOneVolumeFromItsFirstByte) {
    test::ScratchDir scratch;
    const std::string bytes = floppyBytes(scratch);
    MemoryDevice image(bytes);
    const auto layout = std::get<ImageLayout>(findVolume(image, 0));
    EXPECT_EQ(layout.container, ImageContainer::Raw);
    EXPECT_EQ(layout.partition, 0);
    EXPECT_EQ(layout.offset, 0u);
    EXPECT_EQ(layout.length, bytes.size());
    const auto asked = std::get<ImageRefusal>(findVolume(image, 1));
    EXPECT_EQ(asked.kind, ImageRefusal::Kind::NotFat);
    EXPECT_NE(asked.why.find("no partition table"), std::string::npos) << asked.why;
}

TEST(DiskImage, AFixedVhdIsTheRawImageWithoutItsFooter) {
    test::ScratchDir scratch;
    const std::string bytes = floppyBytes(scratch);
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
    MemoryDevice image(test::readBytes(made.path));
    const auto chosen = std::get<ImageLayout>(findVolume(image, 0));
    EXPECT_EQ(chosen.partition, 2);
    EXPECT_EQ(chosen.partitionType, 6);
    EXPECT_EQ(chosen.offset, made.volumeOffset);
    EXPECT_EQ(chosen.length, 48u * 1024 * 1024 - made.volumeOffset);
    EXPECT_EQ(std::get<ImageLayout>(findVolume(image, 2)).offset, made.volumeOffset);

    struct Refused {
        int partition;
        const char* why;
    };
    for (const Refused& row : {Refused{1, "type 83"}, Refused{3, "no partition 3"}, Refused{4, "no partition 4"}}) {
        const auto refused = std::get<ImageRefusal>(findVolume(image, row.partition));
        EXPECT_EQ(refused.kind, ImageRefusal::Kind::NotFat);
        EXPECT_NE(refused.why.find(row.why), std::string::npos) << refused.why;
    }
}

TEST(DiskImage, ContainersThisProgramDoesNotReadAreRefusedWithTheWayToConvertThem) {
    std::string dynamicVhd = vhdFooter(3) + std::string(4096, '\0') + vhdFooter(3);
    std::string vdi(4096, '\0');
    vdi.replace(0x40, 4, std::string("\x7F\x10\xDA\xBE", 4));
    struct Row {
        const char* name;
        std::string bytes;
        const char* what;
    };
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
        EXPECT_EQ(refused.kind, ImageRefusal::Kind::Container);
        EXPECT_NE(refused.why.find(row.what), std::string::npos) << refused.why;
        EXPECT_NE(refused.why.find("qemu-img convert -O raw"), std::string::npos) << refused.why;
    }
}

TEST(DiskImage, ACdImageAndBytesWithNoFileSystemAreNoFatVolume) {
    std::string iso(64 * 1024, '\0');
    iso.replace(0x8001, 5, "CD001");
    MemoryDevice cd(iso);
    EXPECT_EQ(std::get<ImageRefusal>(findVolume(cd, 0)).kind, ImageRefusal::Kind::CdImage);
    for (const std::string& bytes : {std::string(), std::string(100, 'x'), std::string(1 << 20, '\0')}) {
        MemoryDevice image(bytes);
        EXPECT_EQ(std::get<ImageRefusal>(findVolume(image, 0)).kind, ImageRefusal::Kind::NotFat) << bytes.size();
    }
}

}  // namespace
}  // namespace meridox
