// The disk image reader and the FAT replace on any bytes: no crash, no
// read or write out of the image, and a replace either refused before it
// changed anything or done whole, so that the file reads back as written.
// The first input byte picks the partition asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "dos/RunError.h"
#include "fatimage/DiskImage.h"
#include "fatimage/FatVolume.h"

namespace {

using namespace meridox;

const std::string kBatch = "@ECHO OFF\r\nCD \\DOORS\\QX\r\nQX.EXE\r\n" + std::string(600, 'x');

void replaceAndCheck(BlockDevice& volumeDevice, const MemoryDevice& image) {
    FatVolume volume(volumeDevice);
    volume.freeBytes();
    const std::optional<FatDirectory> dir = volume.directory({"DOORS"});
    const FatDirectory into = dir ? *dir : volume.root();
    const std::string before = image.bytes();
    try {
        volume.replaceFile(into, "DOORX.BAT", kBatch, dosStamp(2026, 12, 26, 12, 0, 0));
    } catch (const RunError&) {
        FUZZ_CHECK(image.bytes() == before, "a refused replace changed the image");
        return;
    }
    FatVolume again(volumeDevice);
    const std::optional<FatEntry> entry = again.find(into, "DOORX.BAT");
    FUZZ_CHECK(entry.has_value(), "the replaced file has no entry");
    FUZZ_CHECK(again.readFile(*entry) == kBatch, "the replaced file reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int partition = data[0] % 5;
    MemoryDevice image(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const auto layout = findVolume(image, partition);
    if (const auto* refused = std::get_if<ImageRefusal>(&layout)) {
        FUZZ_CHECK(!refused->why.empty(), "a refusal without why");
        return 0;
    }
    const ImageLayout& found = std::get<ImageLayout>(layout);
    FUZZ_CHECK(partition == 0 || found.partition == partition, "another partition than the one asked for");
    SliceDevice volume(image, found.offset, found.length);
    try {
        replaceAndCheck(volume, image);
    } catch (const RunError&) {
        // a volume that is none: its boot sector, or its image cut short
    }
    return 0;
}
