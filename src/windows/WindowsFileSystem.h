#pragma once
// The file layer's FileSystem through the wide Win32 API. Paths are UTF-8
// and become UTF-16 at each call; they are Windows paths with backslashes
// ("D:\WC30\DOORX.BAT", a drive's root "D:\", or "\\server\share\DIR"),
// and one too long for every call to take is handed over in its "\\?\"
// form. Each GetLastError code becomes the kind of failure the file layer
// knows (windowsFault).
//
// Windows moves no file over one that is open (wine refuses it even when
// every handle shares deleting), so replace() closes the claim on the file
// to be replaced just before the move. Every Handle is the HANDLE itself.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "dos/FileSystem.h"

namespace meridox {

// The kind of failure a GetLastError code reports; 0 is success.
FileFault windowsFault(std::uint32_t error);

// UTF-8 to UTF-16 and back, for the wide API.
std::wstring utf16Of(std::string_view utf8);
std::string utf8Of(std::wstring_view utf16);

// ReplaceFileW as the file system calls it: the old file's name, the new
// file's and the backup's, in the wide API's form. False on failure, with
// the calling thread's last error set, and the files left as ReplaceFileW
// leaves them.
using ReplaceCall = std::function<bool(const std::wstring& replaced, const std::wstring& replacement,
                                       const std::wstring& backup)>;

// The system's ReplaceFileW.
bool systemReplaceFile(const std::wstring& replaced, const std::wstring& replacement, const std::wstring& backup);

class WindowsFileSystem : public FileSystem {
public:
    explicit WindowsFileSystem(ReplaceCall replaceCall = systemReplaceFile) : replaceCall_(std::move(replaceCall)) {}
    WindowsFileSystem(const WindowsFileSystem&) = delete;
    WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;

    FileFault currentDirectory(std::string& path) override;
    // The device names (NUL, CON, COM1...), with any extension, are Other:
    // Windows opens the device for them, not a file.
    FileFault inspect(const std::string& path, bool followLinks, FileInfo& info) override;
    FileFault resolveLink(const std::string& path, std::string& target) override;
    // Opens the file for writing and closes it again; held open by another
    // program, it is left to the claim.
    FileFault checkWritable(const std::string& path) override;
    // The entries of a directory, without "." and "..".
    FileFault list(const std::string& dir, std::vector<std::string>& names) override;
    // Opens the file for reading, writing and deleting, sharing all three,
    // so a program that holds it open without sharing them makes it Locked;
    // then tries a lock over every byte and takes it off again, so a
    // program's byte-range lock makes it Locked too.
    FileFault claim(const std::string& path, Handle& held) override;
    // Whether it replaces another file or not, the new file has the
    // permissions its directory gives; Windows has no mode to narrow. It is
    // hidden while it is a temporary.
    FileFault createExclusive(const std::string& path, bool replacing, Handle& file) override;
    FileFault write(Handle file, const char* data, std::size_t size, std::size_t& written) override;
    FileFault flush(Handle file) override;
    // Hidden, system and not-indexed as the old file had them, and archive
    // always: the content is new, and not yet backed up. The last-write time
    // is the new file's. An old file's own access-control entries are not
    // carried over; the new file has what its directory gives.
    FileFault keepAttributes(Handle file, const FileInfo& old) override;
    FileFault close(Handle file) override;
    // The claim closed, then ReplaceFileW over an old file (its security,
    // creation time and streams kept, not its owner), with a backup name
    // beside it so that no failure half-way loses either content; where
    // the file system does not support ReplaceFileW, MoveFileExW over it.
    // MoveFileExW for a new file. Refused by a program that holds the old
    // file open (in any sharing) is Locked.
    FileFault replace(const std::string& from, const std::string& to, Handle claim, ReplaceLeftover& left) override;
    FileFault remove(const std::string& path) override;
    // Nothing to do: the move writes through to the disk before it returns.
    FileFault flushDirectory(const std::string& dir) override;

    std::string join(const std::string& dir, const std::string& name) const override;
    std::string parent(const std::string& path) const override;
    std::string baseName(const std::string& path) const override;

private:
    FileFault replaceOld(const std::string& from, const std::string& to, ReplaceLeftover& left);

    ReplaceCall replaceCall_;
};

}  // namespace meridox
