#pragma once
// Scratch directories for the Windows file tests, and what the tests do to
// files behind the file host's back (write, read, hold open, lock).
//
// The test run may name a drive of its own (MERIDOX_TEST_DRIVE=D: under
// wine, $WINEPREFIX/dosdevices/d: linked to a scratch directory of the run)
// and a share (MERIDOX_TEST_SHARE=//server/share: dosdevices/unc/server
// linked to a directory holding share). A scratch directory is made on the
// test drive's root, or else in the temporary directory, or below a share,
// and removed with everything in it at the end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windows/WindowsFileSystem.h"

namespace meridox::test {

inline std::optional<std::wstring> environmentVariable(const wchar_t* name) {
    std::wstring value(1024, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 || length >= value.size()) return std::nullopt;
    value.resize(length);
    return value;
}

// The drive letter MERIDOX_TEST_DRIVE names when that drive is there, or 0.
inline char testDrive() {
    const auto value = environmentVariable(L"MERIDOX_TEST_DRIVE");
    if (!value || value->empty()) return 0;
    const auto letter = static_cast<char>(*value->begin() & ~0x20);
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    return letter >= 'A' && letter <= 'Z' && GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR ? letter : 0;
}

// The share MERIDOX_TEST_SHARE names (\\server\share), when it is there.
inline std::optional<std::string> testShare() {
    auto value = environmentVariable(L"MERIDOX_TEST_SHARE");
    if (!value) return std::nullopt;
    std::replace(value->begin(), value->end(), L'/', L'\\');
    if (GetFileAttributesW(value->c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return utf8Of(*value);
}

inline std::string temporaryDirectory() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring path(buffer, length);
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return utf8Of(path);
}

// A letter that names no drive, or 0.
inline char missingDrive() {
    for (char letter = 'Q'; letter > 'A'; --letter) {
        const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
        if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) return letter;
    }
    return 0;
}

inline std::string joined(std::string_view dir, std::string_view below) {
    std::string path(dir);
    if (below.empty()) return path;
    if (path.back() != '\\') path += '\\';
    return path + std::string(below);
}

// A handle closed when it goes out of scope.
struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using HeldHandle = std::unique_ptr<void, HandleCloser>;

class WindowsScratch {
public:
    // A new directory in parent: the test drive's root, else the
    // temporary directory.
    explicit WindowsScratch(std::string parent = "") {
        if (parent.empty()) parent = testDrive() != 0 ? std::string(1, testDrive()) + ":\\" : temporaryDirectory();
        // A DOS name (8.3), so that tests may type it: "Mx", four digits of
        // the process id, two of the attempt.
        char name[16];
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::snprintf(name, sizeof name, "Mx%04lu%02d", GetCurrentProcessId() % 10000, attempt);
            const std::string path = joined(parent, name);
            if (CreateDirectoryW(utf16Of(path).c_str(), nullptr)) path_ = path;
        }
    }
    WindowsScratch(const WindowsScratch&) = delete;
    WindowsScratch& operator=(const WindowsScratch&) = delete;
    ~WindowsScratch() {
        if (!path_.empty()) removeTree(utf16Of(path_));
    }

    // Empty when the directory could not be made.
    const std::string& path() const { return path_; }
    std::string operator/(std::string_view below) const { return joined(path_, below); }
    std::wstring wide(std::string_view below = "") const { return utf16Of(*this / below); }

    void makeDirectory(std::string_view below) const { CreateDirectoryW(wide(below).c_str(), nullptr); }

    void write(std::string_view below, std::string_view bytes) const {
        HeldHandle file(CreateFileW(wide(below).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }

    // The file's bytes, or nothing when it cannot be read.
    std::optional<std::string> read(std::string_view below) const {
        HeldHandle file(CreateFileW(wide(below).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) return std::nullopt;
        std::string bytes;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
        return bytes;
    }

    // The names in a directory, sorted, as Windows spells them (UTF-16).
    std::vector<std::wstring> entries(std::string_view below = "") const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((wide(below) + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

    DWORD attributes(std::string_view below) const { return GetFileAttributesW(wide(below).c_str()); }
    void setAttributes(std::string_view below, DWORD attributes) const {
        SetFileAttributesW(wide(below).c_str(), attributes);
    }

    // Opens the file as another program would, sharing what it shares.
    HeldHandle open(std::string_view below, DWORD share) const {
        return HeldHandle(
            CreateFileW(wide(below).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
    }

private:
    static void removeTree(const std::wstring& dir) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring path = dir + L"\\" + name;
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    removeTree(path);
                } else {
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(dir.c_str());
    }

    std::string path_;
};

// The process's current directory, put back at the end of a test.
class CurrentDirectoryKept {
public:
    CurrentDirectoryKept() {
        wchar_t buffer[MAX_PATH + 1];
        saved_.assign(buffer, GetCurrentDirectoryW(MAX_PATH + 1, buffer));
    }
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;
    ~CurrentDirectoryKept() { SetCurrentDirectoryW(saved_.c_str()); }

    static bool change(const std::string& path) { return SetCurrentDirectoryW(utf16Of(path).c_str()) != 0; }

private:
    std::wstring saved_;
};

// The current directory Windows keeps for a drive that is not current (the
// environment variable "=X:"), set for a test and put back after it.
class DriveDirectoryKept {
public:
    explicit DriveDirectoryKept(char letter) : name_{L'=', static_cast<wchar_t>(letter), L':'} {
        saved_ = environmentVariable(name_.c_str());
    }
    DriveDirectoryKept(const DriveDirectoryKept&) = delete;
    DriveDirectoryKept& operator=(const DriveDirectoryKept&) = delete;
    ~DriveDirectoryKept() { SetEnvironmentVariableW(name_.c_str(), saved_ ? saved_->c_str() : nullptr); }

    // The drive's directory, or none (its root).
    void set(const std::optional<std::string>& path) const {
        SetEnvironmentVariableW(name_.c_str(), path ? utf16Of(*path).c_str() : nullptr);
    }

private:
    std::wstring name_;
    std::optional<std::wstring> saved_;
};

}  // namespace meridox::test
