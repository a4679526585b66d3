#pragma once
// Disk image files on a POSIX system: opened as block devices, written
// holding an exclusive lock (an open file description lock, which QEMU's
// own locks on its images conflict with, and a flock), and another process
// that has the image open or locked found in /proc where there is one.
#include <memory>
#include <string>

#include "host/ImageDrives.h"

namespace meridox {

class PosixImageFiles : public ImageFiles {
public:
    std::unique_ptr<BlockDevice> open(const std::string& path, bool writing, std::string& why) override;
    std::string heldBy(const std::string& path) override;
    DosStamp now() override;
};

// The process (other than this one) that /proc says has the file open or
// holds a lock on it, as "NAME (pid N)"; empty when none. procRoot is /proc
// but in tests.
std::string processHolding(const std::string& path, const std::string& procRoot);

}  // namespace meridox
