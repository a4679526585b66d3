#pragma once
// Where the FAT volume of a disk image lies: the image's container (a raw
// image, or a fixed VHD, a raw image with a 512-byte footer) and its
// partitioning (none, a "superfloppy" such as a floppy image, or an MBR
// partition table).
//
// On a partitioned disk DOS gives the drive letter to the first primary
// partition of a type it reads as FAT (01, 04, 06, 0B, 0C, 0E), or, with
// none, to the first logical drive of that kind. Another partition is
// chosen by its number: 1 to 4 the primary ones, 5 on the logical drives of
// the extended partition in the order of its chain. Images this program
// does not read (dynamic VHD, qcow2, VDI, VMDK, a CD image) and images
// with no FAT file system are refused with why.
#include <cstdint>
#include <string>
#include <variant>

#include "fatimage/BlockDevice.h"

namespace meridox {

enum class ImageContainer { Raw, FixedVhd };

struct ImageLayout {
    ImageContainer container = ImageContainer::Raw;
    int partition = 0;  // 0: no partition table; 1 to 4 primary, 5 on logical
    std::uint8_t partitionType = 0;
    std::uint64_t offset = 0;  // of the volume, in bytes from the image's start
    std::uint64_t length = 0;
};

struct ImageRefusal {
    enum class Kind {
        NotFat,     // no FAT file system where one was looked for
        Container,  // a container this program does not read: convert it
        CdImage,    // an ISO 9660 image: DOS cannot write on it
    };
    Kind kind = Kind::NotFat;
    std::string why;
};

// partition 0 asks for the partition DOS would give the letter; 1 on for
// that partition.
std::variant<ImageLayout, ImageRefusal> findVolume(BlockDevice& image, int partition);

std::string containerName(ImageContainer container);

}  // namespace meridox
