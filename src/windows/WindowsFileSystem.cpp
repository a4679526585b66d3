#include "windows/WindowsFileSystem.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "dos/AsciiCase.h"
#include "dos/DriveLetters.h"
#include "windows/VistaCalls.h"

namespace meridox {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What the old file gives the new one besides the archive bit, which a new
// content always gets.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The failure the calling thread's last error reports; a call that failed
// without saying why is refused.
FileFault lastFault() {
    const FileFault fault = windowsFault(GetLastError());
    return fault == FileFault::None ? FileFault::Refused : fault;
}

FileFault result(BOOL ok) { return ok ? FileFault::None : lastFault(); }

HANDLE handleOf(FileSystem::Handle file) { return reinterpret_cast<HANDLE>(file); }

FileSystem::Handle handleValue(HANDLE handle) { return reinterpret_cast<FileSystem::Handle>(handle); }

// A name that Windows takes for a device whatever its extension: the part
// before the first dot, trailing blanks left off.
bool isDeviceName(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    std::string base = upperAscii(name.substr(0, name.find_first_of(".:")));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end()) return true;
    if (!base.starts_with("COM") && !base.starts_with("LPT")) return false;
    // COM1-COM9 and LPT1-LPT9, and with the superscript digits 1, 2 and 3
    // (U+00B9, U+00B2, U+00B3 in UTF-8), which Windows takes for devices too.
    const std::string_view number = std::string_view(base).substr(3);
    if (number.size() == 1) return number[0] >= '1' && number[0] <= '9';
    return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

FileKind kindOf(DWORD attributes, bool symbolicLink) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileKind::Directory;
    if (symbolicLink) return FileKind::Link;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return FileKind::Other;
    return FileKind::File;
}

// Whether the reparse point at path is a symbolic link (and not, say, a
// file the system keeps elsewhere, which is still a file).
bool isSymbolicLink(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && found.dwReserved0 == IO_REPARSE_TAG_SYMLINK;
}

// The attributes of what a link at path leads to.
FileFault followedAttributes(const std::wstring& path, DWORD& attributes) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastFault();
    BY_HANDLE_FILE_INFORMATION data;
    const FileFault fault = result(GetFileInformationByHandle(file, &data));
    CloseHandle(file);
    if (fault == FileFault::None) attributes = data.dwFileAttributes;
    return fault;
}

// A path of GetFinalPathNameByHandleW without its "\\?\" (or "\\?\UNC\").
std::wstring withoutLongPrefix(std::wstring path) {
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

// Whether another program holds the file open: it cannot be opened
// without sharing. Asked only once the file could not be moved over.
bool heldOpenElsewhere(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_DATA | DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// A path as the wide API takes it at any length: a long one (past what
// every call takes without it) in its "\\?\" form, which Windows takes as
// it stands. The paths here are whole, with backslashes and no "." or ".."
// parts, as that form needs.
std::wstring apiPath(const std::string& path) {
    constexpr std::size_t kShortEnough = MAX_PATH - 12;  // the least any call takes: a directory's
    std::wstring wide = utf16Of(path);
    if (wide.size() < kShortEnough || wide.starts_with(L"\\\\?\\")) return wide;
    if (wide.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + wide.substr(2);
    if (wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\') return L"\\\\?\\" + wide;
    return wide;
}

// Whether nothing stands at a path: only a name that is not found is gone,
// not one that cannot be looked at.
bool isGone(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void removeIfThere(const std::wstring& path) {
    if (!isGone(path)) DeleteFileW(path.c_str());
}

// What a failed move or replace reports; refused by a program that holds
// the file open is Locked.
FileFault moveFault(DWORD error, const std::wstring& target) {
    if (error == ERROR_ACCESS_DENIED && heldOpenElsewhere(target)) return FileFault::Locked;
    const FileFault fault = windowsFault(error);
    return fault == FileFault::None ? FileFault::Refused : fault;
}

// The errors of a file system that has no ReplaceFileW (some network
// shares): the call changed nothing, and a plain move does the work.
bool replaceUnsupported(DWORD error) {
    switch (error) {
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED:
        case ERROR_CALL_NOT_IMPLEMENTED:
        case ERROR_INVALID_PARAMETER: return true;
        default: return false;
    }
}

// A name beside the temporary file for ReplaceFileW's backup of the old
// file, one that no file has: the temporary file's own, which is unique,
// with ".old".
std::string backupName(const std::string& from) {
    std::string name = from + ".old";
    for (int i = 2; i < 10 && !isGone(apiPath(name)); ++i) name = from + ".old" + std::to_string(i);
    return name;
}

// The names a replace works on, in the wide API's form.
struct ReplaceNames {
    std::wstring source;
    std::wstring target;
    std::wstring backup;
};

// After ReplaceFileW failed with the old name empty (the old file under
// the backup name, or gone): the new file is moved into place, or else
// kept, visible, where it is; either way both contents stay under a name
// the leftover gives.
FileFault fillEmptyName(DWORD error, const ReplaceNames& names, ReplaceLeftover& left) {
    if (!isGone(names.source)) {
        if (MoveFileExW(names.source.c_str(), names.target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            removeIfThere(names.backup);
            return FileFault::None;
        }
        error = GetLastError();
        const DWORD attributes = GetFileAttributesW(names.source.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            SetFileAttributesW(names.source.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
        }
        left.newAt = utf8Of(withoutLongPrefix(names.source));
    }
    if (!isGone(names.backup)) left.oldAt = utf8Of(withoutLongPrefix(names.backup));
    return moveFault(error, names.target);
}

// After ReplaceFileW failed: as its documentation says for each error, the
// old file is still under its name (the new one beside it), or the name is
// empty. What stands where is looked at rather than taken from the error.
FileFault afterFailedReplace(DWORD error, const ReplaceNames& names, ReplaceLeftover& left) {
    if (isGone(names.target)) return fillEmptyName(error, names, left);
    removeIfThere(names.backup);  // a copy of what is still under the name
    // The new file gone from its own name can only have gone to the old one.
    if (isGone(names.source)) return FileFault::None;
    return moveFault(error, names.target);
}

std::size_t lastSeparator(const std::string& path) {
    const auto it = std::find_if(path.rbegin(), path.rend(), isPathSeparator);
    return it == path.rend() ? std::string::npos : static_cast<std::size_t>(path.rend() - it - 1);
}

}  // namespace

FileFault windowsFault(std::uint32_t error) {
    // The user's disk quota is used up (winerror.h's ERROR_DISK_QUOTA_EXCEEDED,
    // which mingw-w64's headers lack).
    constexpr std::uint32_t kErrorDiskQuotaExceeded = 1295;
    switch (error) {
        case ERROR_SUCCESS: return FileFault::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return FileFault::Missing;
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_UNIT:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return FileFault::NoDevice;
        case ERROR_NOT_READY:
        case ERROR_NO_MEDIA_IN_DRIVE: return FileFault::NotReady;
        case ERROR_WRITE_PROTECT: return FileFault::ReadOnlyMedium;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return FileFault::Locked;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case kErrorDiskQuotaExceeded: return FileFault::NoSpace;
        case ERROR_TOO_MANY_OPEN_FILES: return FileFault::TooManyOpen;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return FileFault::Exists;
        case ERROR_WRITE_FAULT: return FileFault::WriteFault;
        case ERROR_NOT_DOS_DISK:
        case ERROR_WRONG_DISK:
        case ERROR_UNRECOGNIZED_MEDIA: return FileFault::UnknownMedia;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR: return FileFault::IoError;
        default: return FileFault::Refused;  // ERROR_ACCESS_DENIED among them
    }
}

std::wstring utf16Of(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

std::string utf8Of(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

FileFault WindowsFileSystem::currentDirectory(std::string& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) return lastFault();
        if (length < buffer.size()) {
            buffer.resize(length);
            path = utf8Of(buffer);
            return FileFault::None;
        }
        buffer.resize(length);  // the size it needs, its terminator included
    }
}

FileFault WindowsFileSystem::inspect(const std::string& path, bool followLinks, FileInfo& info) {
    info = FileInfo{};
    if (isDeviceName(baseName(path))) {
        info.kind = FileKind::Other;
        return FileFault::None;
    }
    const std::wstring wide = apiPath(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return lastFault();
    DWORD attributes = data.dwFileAttributes;
    bool link = false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        if (followLinks) {
            const FileFault fault = followedAttributes(wide, attributes);
            if (fault != FileFault::None) return fault;
        } else {
            link = isSymbolicLink(wide);
        }
    }
    info.kind = kindOf(attributes, link);
    info.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    info.attributes = attributes;
    return FileFault::None;
}

FileFault WindowsFileSystem::resolveLink(const std::string& path, std::string& target) {
    HANDLE file = CreateFileW(apiPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastFault();
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = finalPathName(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length < buffer.size()) break;
        buffer.resize(length);  // the size it needs, its terminator included
    }
    const FileFault fault = length == 0 ? lastFault() : FileFault::None;
    CloseHandle(file);
    if (fault != FileFault::None) return fault;
    buffer.resize(length);
    target = utf8Of(withoutLongPrefix(buffer));
    return FileFault::None;
}

// A file another program holds without sharing says nothing about the
// right to write it: the claim finds it Locked.
FileFault WindowsFileSystem::checkWritable(const std::string& path) {
    HANDLE file = CreateFileW(apiPath(path).c_str(), FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION ? FileFault::None : lastFault();
    CloseHandle(file);
    return FileFault::None;
}

FileFault WindowsFileSystem::list(const std::string& dir, std::vector<std::string>& names) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(apiPath(join(dir, "*")).c_str(), &found);
    // An empty root directory of some file systems has not even "." and "..".
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? FileFault::None : lastFault();
    FileFault fault = FileFault::None;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(utf8Of(name));
    } while (FindNextFileW(search, &found));
    if (GetLastError() != ERROR_NO_MORE_FILES) fault = lastFault();
    FindClose(search);
    return fault;
}

FileFault WindowsFileSystem::claim(const std::string& path, Handle& held) {
    HANDLE file = CreateFileW(apiPath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastFault();
    constexpr DWORD kAll = std::numeric_limits<DWORD>::max();
    OVERLAPPED whole{};
    FileFault fault = result(LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, kAll, kAll, &whole));
    if (fault == FileFault::None) fault = result(UnlockFileEx(file, 0, kAll, kAll, &whole));
    if (fault != FileFault::None) {
        CloseHandle(file);
        return fault;
    }
    held = handleValue(file);
    return FileFault::None;
}

FileFault WindowsFileSystem::createExclusive(const std::string& path, bool, Handle& file) {
    HANDLE created =
        CreateFileW(apiPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (created == INVALID_HANDLE_VALUE) return lastFault();
    file = handleValue(created);
    return FileFault::None;
}

FileFault WindowsFileSystem::write(Handle file, const char* data, std::size_t size, std::size_t& written) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
    DWORD taken = 0;
    if (!WriteFile(handleOf(file), data, chunk, &taken, nullptr)) return lastFault();
    written = taken;
    return FileFault::None;
}

FileFault WindowsFileSystem::flush(Handle file) { return result(FlushFileBuffers(handleOf(file))); }

FileFault WindowsFileSystem::keepAttributes(Handle file, const FileInfo& old) {
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    basic.FileAttributes = (old.attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    return result(setBasicInfo(handleOf(file), basic));
}

FileFault WindowsFileSystem::close(Handle file) { return result(CloseHandle(handleOf(file))); }

bool systemReplaceFile(const std::wstring& replaced, const std::wstring& replacement, const std::wstring& backup) {
    return ReplaceFileW(replaced.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != 0;
}

// A new file is moved into place, shown again first (it was hidden while it
// was a temporary).
FileFault WindowsFileSystem::replace(const std::string& from, const std::string& to, Handle claim,
                                     ReplaceLeftover& left) {
    if (claim != kNoHandle) {
        CloseHandle(handleOf(claim));
        return replaceOld(from, to, left);
    }
    const std::wstring source = apiPath(from);
    const std::wstring target = apiPath(to);
    SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return FileFault::None;
    return moveFault(GetLastError(), target);
}

// An old file is replaced with ReplaceFileW, which keeps what a move loses:
// its security, creation time and other streams. The backup name lets no
// failure half-way lose the old content; the backup goes once the new file
// is in place. A file system without ReplaceFileW gets a plain move over
// the old file: the new file has the old one's attributes already, and the
// security its directory gives.
FileFault WindowsFileSystem::replaceOld(const std::string& from, const std::string& to, ReplaceLeftover& left) {
    const ReplaceNames names{apiPath(from), apiPath(to), apiPath(backupName(from))};
    if (replaceCall_(names.target, names.source, names.backup)) {
        removeIfThere(names.backup);
        return FileFault::None;
    }
    const DWORD error = GetLastError();
    if (!replaceUnsupported(error)) return afterFailedReplace(error, names, left);
    if (MoveFileExW(names.source.c_str(), names.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        removeIfThere(names.backup);
        return FileFault::None;
    }
    return moveFault(GetLastError(), names.target);
}

FileFault WindowsFileSystem::remove(const std::string& path) { return result(DeleteFileW(apiPath(path).c_str())); }

FileFault WindowsFileSystem::flushDirectory(const std::string&) { return FileFault::None; }

std::string WindowsFileSystem::join(const std::string& dir, const std::string& name) const {
    if (dir.empty()) return name;
    return isPathSeparator(dir.back()) ? dir + name : dir + "\\" + name;
}

// A drive's root keeps its backslash ("D:\X" -> "D:\"); a share's root is
// the share ("\\server\share\X" -> "\\server\share").
std::string WindowsFileSystem::parent(const std::string& path) const {
    const std::size_t at = lastSeparator(path);
    if (at == std::string::npos) return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    if (at == 0 || (at == 2 && path[1] == ':')) return path.substr(0, at + 1);
    return path.substr(0, at);
}

std::string WindowsFileSystem::baseName(const std::string& path) const {
    const std::size_t at = lastSeparator(path);
    if (at != std::string::npos) return path.substr(at + 1);
    return path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
}

}  // namespace meridox
