/*
 * Times the same small batch text being written 40 times into a host folder and into two FAT32
 * images made in a scratch directory. Image writes go through ImageDrives, whose devices are
 * opened by CountingImageFiles and wrapped so that their traffic adds up in one shared record.
 * Figures carries the totals of all 40 writes; row divides them when printing, while the closing
 * goal compares the totals themselves.
 */
#include "ImageFigures.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/FileReplace.h"
#include "dos/RunError.h"
#include "host/ImageDrives.h"
#include "posix/PosixFileSystem.h"
#include "posix/PosixImageFiles.h"
#include "StartFigures.h"
#include "support/ScratchDir.h"

namespace meridox {
namespace {

constexpr int kWrites = 40;
const std::string kBatch = "@ECHO OFF\r\nD:\r\nCD\\WC30\\DOORS\\QX\r\nQX QX%WCNODEID%.CFG\r\nD:\r\nCD\\WC30\r\n";

struct Traffic {
    long reads = 0, writes = 0;
    std::uint64_t readBytes = 0, writtenBytes = 0;
};

// Passes every call on to the device it owns and counts the reads and writes. The Traffic is only
// referred to, so it must outlive the device.
class CountingDevice : public BlockDevice {
public:
    CountingDevice(std::unique_ptr<BlockDevice> inner, Traffic& traffic) : inner_(std::move(inner)), traffic_(traffic) {}
    std::uint64_t size() const override { return inner_->size(); }
    FileFault read(std::uint64_t offset, char* data, std::size_t size) override {
        // Counted before the call, with the size asked for, so a read that fails is in the figures
        // too; the same holds for writes. Flushes are not counted.
        ++traffic_.reads;
        traffic_.readBytes += size;
        return inner_->read(offset, data, size);
    }
    FileFault write(std::uint64_t offset, const char* data, std::size_t size) override {
        ++traffic_.writes;
        traffic_.writtenBytes += size;
        return inner_->write(offset, data, size);
    }
    FileFault flush() override { return inner_->flush(); }

private:
    std::unique_ptr<BlockDevice> inner_;
    Traffic& traffic_;
};

// The POSIX image files, every device counted.
struct CountingImageFiles : PosixImageFiles {
    Traffic traffic;
    std::unique_ptr<BlockDevice> open(const std::string& path, bool writing, std::string& why) override {
        auto device = PosixImageFiles::open(path, writing, why);
        if (!device) return nullptr;
        return std::make_unique<CountingDevice>(std::move(device), traffic);
    }
};

struct Figures {
    double medianMs = 0;
    Traffic perWrite;
    bool ok = false;
};

Figures intoImage(const std::string& image) {
    Figures figures;
    CountingImageFiles files;
    DriveTable table;
    table.images['D'] = ImageDrive{image, "--drive D=" + image, 0};
    // Stands in for the host side that ImageDrives requires. A name that is not served by the
    // image and is resolved here raises a RunError, which ends the measurement with a message
    // instead of timing a write that goes nowhere.
    struct NoHost : FileHost, DosLookup {
        HostFile resolve(std::string_view) override { throw RunError(kDeviceUnavailable, RaiseSite::NameDrive); }
        void replace(const HostFile&, std::string_view) override {}
        bool hasDriveMap() const override { return false; }
        DirectoryLookup lookDirectory(std::string_view) override { return {}; }
        std::optional<std::string> findFile(const std::string&, const std::string&) override { return std::nullopt; }
    } host;
    try {
        ImageDrives drives(host, host, files, openImageDrives(table, files), {});
        // Clears what opening the image has read, so that only the writes below are counted.
        files.traffic = {};
        std::vector<double> times;
        for (int i = 0; i < kWrites; ++i) {
            const auto start = std::chrono::steady_clock::now();
            // The name is resolved inside the timed span, so finding the place in the image is
            // part of each write's cost.
            drives.replace(drives.resolve("D:\\DOORX.BAT"), kBatch);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        figures.medianMs = bench::median(times);
        // Still the total over all the writes; row divides it by kWrites.
        figures.perWrite = files.traffic;
        figures.ok = true;
    } catch (const RunError& error) {
        std::printf("   the write failed: %s\n", runErrorReport(error).c_str());
    } catch (const DriveMapError& error) {
        std::printf("   the image could not be opened: %s\n", error.message.c_str());
    }
    return figures;
}

double intoFolder(const std::string& dir) {
    PosixFileSystem system;
    std::vector<double> times;
    for (int i = 0; i < kWrites; ++i) {
        const auto start = std::chrono::steady_clock::now();
        replaceFileWhole(system, dir + "/DOORX.BAT", kBatch);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return bench::median(times);
}

bool makeFat32(const std::string& path, const char* size) {
    // truncate gives the file its size without filling it, so the 2 GB image takes little room on
    // disk. The path stands between single quotes for the shell and must contain none itself.
    const std::string command = std::string("truncate -s ") + size + " '" + path + "' && mkfs.fat -F 32 '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void row(const char* what, double ms, const Traffic* traffic) {
    // Null means that no device was counted, as for the host folder, and is shown as dashes.
    if (traffic == nullptr) {
        std::printf("   %-34s %9.2f %9s %11s %9s %11s\n", what, ms, "-", "-", "-", "-");
        return;
    }
    std::printf("   %-34s %9.2f %9.1f %11.0f %9.1f %11.0f\n", what, ms, static_cast<double>(traffic->reads) / kWrites,
                static_cast<double>(traffic->readBytes) / kWrites, static_cast<double>(traffic->writes) / kWrites,
                static_cast<double>(traffic->writtenBytes) / kWrites);
}

}  // namespace

void imageWriteTable() {
    std::printf("\n5. Writing DOORX.BAT, medians of %d writes (the image's reads and writes per write)\n\n", kWrites);
    test::ScratchDir scratch;
    const std::string big = scratch / "big.img";
    const std::string small = scratch / "small.img";
    if (!makeFat32(big, "2G") || !makeFat32(small, "64M")) {
        std::printf("   mkfs.fat could not make the images (apt-get install dosfstools)\n");
        return;
    }
    std::printf("   %-34s %9s %9s %11s %9s %11s\n", "into", "ms", "reads", "bytes read", "writes", "bytes put");
    row("a host folder", intoFolder(scratch.path()), nullptr);
    const Figures smallFigures = intoImage(small);
    const Figures bigFigures = intoImage(big);
    if (smallFigures.ok) row("a 64 MB FAT32 image", smallFigures.medianMs, &smallFigures.perWrite);
    // Without the large image there is nothing to compare, so the goal line is left out. If only
    // the small one failed, the goal is printed as not met.
    if (!bigFigures.ok) return;
    row("a sparse 2 GB FAT32 image", bigFigures.medianMs, &bigFigures.perWrite);
    // One 4096-byte cluster of slack per write, applied to totals: 4096 * 40 = 163840 bytes more
    // for reads, and the same again for writes.
    const bool flat = smallFigures.ok && bigFigures.perWrite.readBytes <= smallFigures.perWrite.readBytes + 4096 * kWrites &&
                      bigFigures.perWrite.writtenBytes <= smallFigures.perWrite.writtenBytes + 4096 * kWrites;
    std::printf("\n   goal: the 2 GB image costs what the 64 MB one does, within a cluster a write: %s\n",
                flat ? "met" : "NOT MET");
}

}  // namespace meridox
