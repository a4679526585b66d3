#pragma once
// What the FAT code reads and writes: a run of bytes at offsets, as a disk
// image file or a partition of one gives it. A host opens the image file and
// hands one in; tests hand in one held in memory, or one that fails a chosen
// write.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dos/FileSystem.h"

namespace meridox {

// Whether count bytes at offset lie within a device of length bytes; the
// range check every device makes before it reads or writes.
inline bool withinLength(std::uint64_t offset, std::size_t count, std::uint64_t length) {
    return offset <= length && count <= length - offset;
}

class BlockDevice {
public:
    virtual ~BlockDevice() = default;
    virtual std::uint64_t size() const = 0;
    // Reads or writes exactly size bytes at offset, or reports why not. A
    // range past the end is IoError and touches nothing.
    virtual FileFault read(std::uint64_t offset, char* data, std::size_t size) = 0;
    virtual FileFault write(std::uint64_t offset, const char* data, std::size_t size) = 0;
    // Puts what was written on the disk.
    virtual FileFault flush() = 0;
};

// A window of another device: a partition of a disk, or a fixed VHD's data
// without its footer. A window that reaches past the device's end is cut
// at it.
class SliceDevice : public BlockDevice {
public:
    SliceDevice(BlockDevice& base, std::uint64_t offset, std::uint64_t length);
    std::uint64_t size() const override { return length_; }
    FileFault read(std::uint64_t offset, char* data, std::size_t size) override;
    FileFault write(std::uint64_t offset, const char* data, std::size_t size) override;
    FileFault flush() override { return base_.flush(); }

private:
    BlockDevice& base_;
    std::uint64_t offset_;
    std::uint64_t length_;
};

// A device held in memory.
class MemoryDevice : public BlockDevice {
public:
    explicit MemoryDevice(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    FileFault read(std::uint64_t offset, char* data, std::size_t size) override;
    FileFault write(std::uint64_t offset, const char* data, std::size_t size) override;
    FileFault flush() override { return FileFault::None; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace meridox
