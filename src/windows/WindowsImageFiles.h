#pragma once
// Disk image files on Windows: opened as block devices through the wide
// API; to write one, opened denying other writers and locked whole, which
// fails while another program (an emulator) has it open for writing.
#include <memory>
#include <string>

#include "host/ImageDrives.h"

namespace meridox {

class WindowsImageFiles : public ImageFiles {
public:
    std::unique_ptr<BlockDevice> open(const std::string& path, bool writing, std::string& why) override;
    // The open for writing is what finds another program: Windows names
    // none without a library this program does not link.
    std::string heldBy(const std::string&) override { return {}; }
    DosStamp now() override;
};

}  // namespace meridox
