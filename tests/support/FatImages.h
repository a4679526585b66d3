#pragma once
// Disk images made by Debian's own tools for the FAT tests (POSIX only):
// mkfs.fat for the file systems, sfdisk for a partition table; and what
// fsck.fat and mtools say of an image afterwards.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/FileBytes.h"
#include "support/ScratchDir.h"

namespace meridox::test {

// A command's standard output and error, and its exit status.
struct ToolRun {
    int status = -1;
    std::string output;
};

inline ToolRun runTool(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The kinds of image the tests make.
enum class ImageKind {
    Floppy12,       // a 1.44 MB floppy, FAT12, no partition table
    Partitioned16,  // a 48 MB disk, one FAT16 partition from sector 2048 (sfdisk)
    Fat32,          // a 64 MB FAT32 volume, no partition table, 512-byte clusters
};

struct MadeImage {
    std::string path;
    std::uint64_t volumeOffset = 0;  // where the FAT volume starts, in bytes
    // mtools' name of the image's volume: "IMG@@OFFSET" for a partition.
    std::string mtoolsImage() const {
        return volumeOffset == 0 ? path : path + "@@" + std::to_string(volumeOffset);
    }
};

// Makes the image (extra: more mkfs.fat options); path empty on failure.
inline MadeImage makeImage(const ScratchDir& dir, ImageKind kind, const std::string& name, const std::string& extra = "") {
    MadeImage image{dir / name, 0};
    std::string command;
    switch (kind) {
        case ImageKind::Floppy12:
            command = "mkfs.fat -C -F 12 " + extra + " '" + image.path + "' 1440";
            break;
        case ImageKind::Fat32:
            command = "mkfs.fat -C -F 32 -s 1 " + extra + " '" + image.path + "' 65536";
            break;
        case ImageKind::Partitioned16:
            image.volumeOffset = 2048 * 512;
            command = "truncate -s 48M '" + image.path + "' && echo 'start=2048, type=6' | sfdisk -q '" + image.path +
                      "' && mkfs.fat -F 16 " + extra + " --offset=2048 '" + image.path + "' " +
                      std::to_string((48 * 1024 * 1024 - image.volumeOffset) / 1024);
            break;
    }
    if (runTool(command).status != 0) image.path.clear();
    return image;
}

// fsck.fat -n on the image's volume (a partition copied out first).
inline ToolRun fsckImage(const MadeImage& image) {
    if (image.volumeOffset == 0) return runTool("fsck.fat -n '" + image.path + "'");
    const std::string part = image.path + ".part";
    runTool("dd if='" + image.path + "' of='" + part + "' bs=512 skip=" + std::to_string(image.volumeOffset / 512) +
            " status=none");
    ToolRun run = runTool("fsck.fat -n '" + part + "'");
    std::remove(part.c_str());
    return run;
}

// mtype's bytes of a file on the image ("::DIR/NAME.EXT").
inline ToolRun mtypeFile(const MadeImage& image, const std::string& name) {
    return runTool("MTOOLS_SKIP_CHECK=1 mtype -i '" + image.mtoolsImage() + "' '" + name + "'");
}

// An mtools command on the image: "mcopy -o SRC ::DEST", "mmd ::DIR".
inline ToolRun mtools(const MadeImage& image, const std::string& tool, const std::string& args) {
    return runTool("MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=0 " + tool + " -i '" + image.mtoolsImage() + "' " + args);
}

}  // namespace meridox::test
