/*
 * Answers questions about host folders by turning UTF-8 paths into UTF-16, asking Win32, and
 * turning the answers back into UTF-8. Paths that may be relative go through fullPathOf(), which
 * both probe() and relativeBase() build on, so they agree on how a drive-relative name is
 * completed. The two file readers open the path as given and close their handle before returning.
 * No state is kept between calls: results follow the process's current directories and environment
 * at that moment. Failures come back as an empty optional, an unfilled Probe or a fallback path.
 */
#include "windows/WindowsDirectories.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

// The full path of a path, relative and drive-relative ones from the current
// directories; a separator at its end left off (but for a drive's root), as
// DOSBox leaves it off before it looks.
std::optional<std::wstring> fullPathOf(const std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // The return value has two meanings: on success the length without the terminator, so it
        // is below the buffer size; when the buffer is too small, the size needed with the
        // terminator. That is why the test is a strict less-than.
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        // The loop asks again instead of trusting the second call, since the current directory may
        // have grown longer in between.
        buffer.resize(length);
    }
    while (buffer.size() > 3 && (buffer.back() == L'\\' || buffer.back() == L'/')) buffer.pop_back();
    return buffer;
}

// Bytes in the ANSI code page as UTF-16.
std::wstring ansiToUtf16(const std::string& bytes) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    // The first call only measures and the second fills. A failed measurement gives 0, and the
    // result is then an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

HostDirectories::Probe WindowsDirectories::probe(const std::string& path) {
    Probe found;
    if (path.empty()) return found;
    // The full path is worked out first, so that what is looked at and what is reported in
    // resolved are the same path. Each early return leaves the Probe as constructed.
    const std::optional<std::wstring> full = fullPathOf(utf16Of(path));
    if (!full) return found;
    const DWORD attributes = GetFileAttributesW(full->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return found;
    found.resolved = utf8Of(*full);
    // The directory bit is tested first and wins over the device bit; whatever has neither counts
    // as a file.
    found.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Directory
                 : (attributes & FILE_ATTRIBUTE_DEVICE) != 0  ? Kind::Other
                                                               : Kind::File;
    return found;
}

bool WindowsDirectories::isAbsolute(const std::string& path) const {
    const bool separator = path.size() >= 3 && (path[2] == '\\' || path[2] == '/');
    // A colon in second place settles it: "C:\BBS" is absolute, while "D:BBS" and a bare "D:" are
    // not. Without a drive, two leading separators of either kind are needed, so "\BBS" is
    // relative.
    if (path.size() >= 2 && path[1] == ':') return separator;
    return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

std::string WindowsDirectories::currentDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        // The caller gets a usable path even on failure, "." being the current directory itself.
        if (length == 0) return ".";
        if (length < buffer.size()) {
            buffer.resize(length);
            return utf8Of(buffer);
        }
        buffer.resize(length);
    }
}

std::string WindowsDirectories::relativeBase(const std::string& relative) {
    const bool driveRelative = relative.size() >= 2 && relative[1] == ':';
    const bool rooted = !relative.empty() && (relative[0] == '\\' || relative[0] == '/');
    if (!driveRelative && !rooted) return currentDirectory();
    // Only the "D:" of "D:BBS" is passed on, which Windows completes to the current directory of
    // that drive. The drive test comes first, so a rooted name here has no drive letter and a lone
    // backslash gives the root.
    const std::optional<std::wstring> base = fullPathOf(driveRelative ? utf16Of(relative.substr(0, 2)) : L"\\");
    return base ? utf8Of(*base) : currentDirectory();
}

std::string WindowsDirectories::dosboxHome(const std::string& path, bool image) {
    const bool home = path == "~" || path.starts_with("~\\");
    const wchar_t* value = image && home ? _wgetenv(L"HOME") : nullptr;
    if (value == nullptr) return path;
    // Dropping just the tilde keeps the backslash after it: with HOME as C:\Me, "~\disks" becomes
    // C:\Me\disks, and "~" alone becomes C:\Me.
    return utf8Of(value) + path.substr(1);
}

std::optional<std::string> WindowsDirectories::homeOf(const std::string& user) {
    if (!user.empty()) return std::nullopt;
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    // A variable that is set but empty counts as missing, so no caller is handed an empty home.
    if (profile == nullptr || *profile == L'\0') return std::nullopt;
    return utf8Of(profile);
}

DosboxFolders WindowsDirectories::dosboxFolders() {
    DosboxFolders folders;
    folders.windows = true;
    folders.current = currentDirectory();
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local != nullptr && *local != L'\0') folders.localAppData = utf8Of(local);
    return folders;
}

std::optional<std::string> WindowsDirectories::readFile(const std::string& path, std::string& why) {
    // Sharing both read and write lets the file be opened while another program holds it open for
    // writing.
    HANDLE file = CreateFileW(utf16Of(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = "Windows error " + std::to_string(GetLastError());
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    // Converted only once all the blocks are joined: in a double-byte code page a character may
    // straddle two 4096-byte blocks and would be spoiled if each were converted alone.
    return utf8Of(ansiToUtf16(text));
}

std::optional<HostDirectories::FileBytes> WindowsDirectories::readBytes(const std::string& path, std::uint64_t offset,
                                                                         std::size_t count) {
    HANDLE file = CreateFileW(utf16Of(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    // Seeking beyond the end is no error in Windows; the read then finds nothing and the result
    // has the file's size with no bytes.
    if (!GetFileSizeEx(file, &size) || !SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) {
        CloseHandle(file);
        return std::nullopt;
    }
    FileBytes out;
    out.size = static_cast<std::uint64_t>(size.QuadPart);
    out.bytes.resize(count);
    std::size_t got = 0;
    DWORD n = 0;
    // One read may deliver less than asked, so it goes on until count is reached or nothing more
    // comes.
    while (got < count && ReadFile(file, out.bytes.data() + got, static_cast<DWORD>(count - got), &n, nullptr) && n > 0) {
        got += n;
    }
    CloseHandle(file);
    // Cut to what was really read: 512 bytes asked at offset 1000 of a 1200-byte file give 200
    // bytes, with size still 1200.
    out.bytes.resize(got);
    return out;
}

}  // namespace meridox
