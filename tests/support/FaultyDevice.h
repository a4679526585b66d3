#pragma once
// A block device in memory that fails writes from a chosen one on, as a
// disk pulled out or a crash in the middle of a replace would: the failing
// write and every later one change nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fatimage/BlockDevice.h"

namespace meridox::test {

class FaultyDevice : public BlockDevice {
public:
    // Writes number failFrom (1 the first) and later fail; 0 fails none.
    FaultyDevice(std::string bytes, int failFrom) : memory_(std::move(bytes)), failFrom_(failFrom) {}
    std::uint64_t size() const override { return memory_.size(); }
    FileFault read(std::uint64_t offset, char* data, std::size_t size) override { return memory_.read(offset, data, size); }
    FileFault write(std::uint64_t offset, const char* data, std::size_t size) override {
        ++writes_;
        if (failFrom_ != 0 && writes_ >= failFrom_) return FileFault::WriteFault;
        return memory_.write(offset, data, size);
    }
    FileFault flush() override { return FileFault::None; }
    const std::string& bytes() const { return memory_.bytes(); }
    int writes() const { return writes_; }

private:
    MemoryDevice memory_;
    int failFrom_;
    int writes_ = 0;
};

}  // namespace meridox::test
