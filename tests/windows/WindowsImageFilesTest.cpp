// Writing into a disk image on Windows: the image file opened through the
// wide API, written under its lock, and refused while another handle has it
// open for writing, as an emulator running from it would.
#include "windows/WindowsImageFiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "WindowsFileScratch.h"
#include "dos/RunError.h"
#include "fatimage/FatVolume.h"
#include "support/FatFloppy.h"
#include "windows/WindowsFileHost.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

// Writes a batch file into a floppy image through the drive layer, then parses the image again
// from disk to show that the file arrived. A second write is tried while another handle holds the
// image open for writing, and must fail with the image unchanged. This helper supplies both
// readings: at most 2880 * 512 = 1,474,560 bytes, cut to the count really read, and an empty
// string if the image can't be opened.
std::string fileBytes(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(2880 * 512, '\0');
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

TEST(WindowsImageFiles, TheBatchFileIsWrittenIntoTheImageAndRefusedWhileAnotherProgramWritesIt) {
    test::WindowsScratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string image = scratch / "board.img";
    scratch.write("board.img", test::FatFloppy({{"WC30", true, ""}}).bytes());

    WindowsImageFiles images;
    WindowsFileSystem system;
    WindowsFileHost host(system, DriveMap{{'C', scratch.path()}});
    DriveTable table;
    table.images['D'] = ImageDrive{image, "--drive D=" + image, 0};
    ImageDrives drives(host, host, images, openImageDrives(table, images), {'C'});

    const std::string bytes = "@ECHO OFF\r\nD:\r\nCD\\WC30\r\n";
    // The path is lower case, yet the entry is looked up below as DOORX.BAT in WC30.
    drives.replace(drives.resolve("d:\\wc30\\doorx.bat"), bytes);
    // Read afresh through a separate handle, so the check rests on what reached the disk.
    MemoryDevice written(fileBytes(utf16Of(image)));
    FatVolume volume(written);
    const auto entry = volume.find(*volume.directory({"WC30"}), "DOORX.BAT");
    ASSERT_TRUE(entry);
    EXPECT_EQ(volume.readFile(*entry), bytes);

    const std::string before = written.bytes();
    // This handle shares both reading and writing, so its own share mode doesn't keep a second
    // opener out.
    const HANDLE emulator = CreateFileW(utf16Of(image).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(emulator, INVALID_HANDLE_VALUE);
    // Without a RunError, detail stays empty and the text search below fails.
    int number = 0;
    std::string detail;
    try {
        drives.replace(drives.resolve("d:\\wc30\\doorx.bat"), "other");
    } catch (const RunError& error) {
        number = error.number();
        detail = error.detail();
    }
    CloseHandle(emulator);
    EXPECT_EQ(number, kPermissionDenied);
    EXPECT_NE(detail.find("another program has it open"), std::string::npos) << detail;
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole images.
    EXPECT_TRUE(fileBytes(utf16Of(image)) == before);
}

}  // namespace
}  // namespace meridox
