/*
 * Opens a disk image as a block device that reads and writes at byte offsets. The size is taken
 * once at open, and later reads and writes are checked against it. An image opened for writing is
 * also locked whole, and the device returned owns both handle and lock until it is destroyed. When
 * an open fails, the caller gets null and a readable reason.
 */
#include "windows/WindowsImageFiles.h"

#include <windows.h>

#include <algorithm>

#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

constexpr DWORD kMostAtOnce = 1u << 30;

// Splits the offset into the two halves Windows wants: 0x123456789 gives Offset 0x23456789 and
// OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

class HandleDevice : public BlockDevice {
public:
    HandleDevice(HANDLE file, std::uint64_t size, bool locked) : file_(file), size_(size), locked_(locked) {}
    ~HandleDevice() override {
        if (locked_) {
            // The unlock has to name the very range that open() locked, and while the handle is
            // still open.
            OVERLAPPED whole = at(0);
            UnlockFileEx(file_, 0, MAXDWORD, MAXDWORD, &whole);
        }
        CloseHandle(file_);
    }
    HandleDevice(const HandleDevice&) = delete;
    HandleDevice& operator=(const HandleDevice&) = delete;
    std::uint64_t size() const override { return size_; }
    FileFault read(std::uint64_t offset, char* data, std::size_t size) override {
        if (!withinLength(offset, size, size_)) return FileFault::IoError;
        while (size > 0) {
            const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, kMostAtOnce));
            DWORD got = 0;
            OVERLAPPED place = at(offset);
            if (!ReadFile(file_, data, ask, &got, &place)) return windowsFault(GetLastError());
            // A read that succeeds with no bytes would leave size as it is and the loop without an
            // end.
            if (got == 0) return FileFault::IoError;
            data += got;
            size -= got;
            offset += got;
        }
        return FileFault::None;
    }
    FileFault write(std::uint64_t offset, const char* data, std::size_t size) override {
        if (!withinLength(offset, size, size_)) return FileFault::IoError;
        while (size > 0) {
            const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, kMostAtOnce));
            DWORD put = 0;
            OVERLAPPED place = at(offset);
            if (!WriteFile(file_, data, ask, &put, &place)) return windowsFault(GetLastError());
            if (put == 0) return FileFault::NoSpace;
            data += put;
            size -= put;
            offset += put;
        }
        return FileFault::None;
    }
    FileFault flush() override { return FlushFileBuffers(file_) ? FileFault::None : windowsFault(GetLastError()); }

private:
    HANDLE file_;
    std::uint64_t size_;
    bool locked_;
};

std::string systemMessage(DWORD error) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        return "another program has it open (an emulator running?): stop it before writing into the image";
    }
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "No such file or directory";
    if (error == ERROR_ACCESS_DENIED) return "Permission denied";
    return "Windows error " + std::to_string(error);
}

}  // namespace

std::unique_ptr<BlockDevice> WindowsImageFiles::open(const std::string& path, bool writing, std::string& why) {
    const DWORD access = GENERIC_READ | (writing ? GENERIC_WRITE : 0);
    // A writer shares reading only, so the open fails if another handle can write; a reader puts
    // up with writers.
    const DWORD share = writing ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    const HANDLE file = CreateFileW(utf16Of(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = systemMessage(GetLastError());
        return nullptr;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        // The error is read before CloseHandle, which may change it.
        why = systemMessage(GetLastError());
        CloseHandle(file);
        return nullptr;
    }
    if (writing) {
        OVERLAPPED whole = at(0);
        // Fails at once instead of waiting for another program's lock to go.
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
            why = systemMessage(ERROR_LOCK_VIOLATION);
            CloseHandle(file);
            return nullptr;
        }
    }
    // From here the device closes the handle. The lock was taken just when writing is true, so the
    // same flag tells the destructor to unlock.
    return std::make_unique<HandleDevice>(file, static_cast<std::uint64_t>(size.QuadPart), writing);
}

DosStamp WindowsImageFiles::now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return dosStamp(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond);
}

}  // namespace meridox
