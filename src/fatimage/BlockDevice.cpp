/*
 * Implements bounds-checked access to a window of another device and to a buffer in memory; both
 * refuse a range past their end before any byte moves.
 */
#include "fatimage/BlockDevice.h"

#include <algorithm>
#include <cstring>

namespace meridox {

SliceDevice::SliceDevice(BlockDevice& base, std::uint64_t offset, std::uint64_t length)
    : base_(base), offset_(offset), length_(0) {
    const std::uint64_t total = base.size();
    // A window of 500 bytes at 800 on a 1000-byte device is cut to 200; one starting at or past
    // the end has length 0.
    if (offset < total) length_ = std::min(length, total - offset);
}

FileFault SliceDevice::read(std::uint64_t offset, char* data, std::size_t size) {
    // Checked against the window, not the base, so a partition cannot reach its neighbour's bytes.
    if (!withinLength(offset, size, length_)) return FileFault::IoError;
    return base_.read(offset_ + offset, data, size);
}

FileFault SliceDevice::write(std::uint64_t offset, const char* data, std::size_t size) {
    if (!withinLength(offset, size, length_)) return FileFault::IoError;
    return base_.write(offset_ + offset, data, size);
}

FileFault MemoryDevice::read(std::uint64_t offset, char* data, std::size_t size) {
    if (!withinLength(offset, size, bytes_.size())) return FileFault::IoError;
    if (size != 0) std::memcpy(data, bytes_.data() + offset, size);
    return FileFault::None;
}

FileFault MemoryDevice::write(std::uint64_t offset, const char* data, std::size_t size) {
    if (!withinLength(offset, size, bytes_.size())) return FileFault::IoError;
    if (size != 0) std::memcpy(bytes_.data() + offset, data, size);
    return FileFault::None;
}

}  // namespace meridox
