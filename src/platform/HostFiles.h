#pragma once
// Host paths for the file layer: a checked DOS name is found on the real file
// system and the file is replaced whole.
//
// Directory parts are found exactly as spelled first, otherwise by a
// case-insensitive match (DOORS finds doors). A file whose name differs only
// in case is the file of that name and is replaced; a new file gets the
// upper-case name. The content goes to a temporary file in the same
// directory, which is flushed to the disk, given the old file's owner and
// group where the process may give them, and its permissions (a new file
// keeps those the umask gives it), and renamed over the name only
// once every byte is written. On any failure the temporary file is removed,
// the old file stays exactly as it was, and the host's error becomes the
// file layer's error number (RunError).
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/DosFileName.h"

namespace meridox {

// The steps of the file layer, each a separate operation of FileOps.
enum class FileStep {
    Look,    // current directory, stat, lstat, realpath, access
    List,    // reading a directory for a case-insensitive match
    Lock,    // opening the existing file and testing for another program's lock
    Create,  // creating the temporary file
    Write,
    Flush,   // fsync of the temporary file
    Chown,   // giving the old file's owner and group
    Chmod,
    Close,
    Rename,
    Remove,  // removing the temporary file after a failure
};

// The host's file operations. Each returns 0 or the errno of its failure, so
// that a test can make any step fail with any error.
class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int currentDirectory(std::string& path) = 0;
    // stat when follow is true, lstat otherwise.
    virtual int status(const std::string& path, bool follow, struct stat& info) = 0;
    virtual int realPath(const std::string& path, std::string& resolved) = 0;
    virtual int canWrite(const std::string& path) = 0;
    virtual int listDirectory(const std::string& dir, std::vector<std::string>& names) = 0;
    virtual int openExisting(const std::string& path, int& fd) = 0;
    // 0 when no other program holds a lock on the file, EWOULDBLOCK when one does.
    virtual int testLock(int fd) = 0;
    virtual int createExclusive(const std::string& path, mode_t mode, int& fd) = 0;
    virtual int write(int fd, const char* data, std::size_t size, std::size_t& written) = 0;
    virtual int flush(int fd) = 0;
    // EPERM when the process may not give the file that owner or group.
    virtual int changeOwner(int fd, uid_t owner, gid_t group) = 0;
    virtual int changeMode(int fd, mode_t mode) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& path) = 0;
    virtual int flushDirectory(const std::string& dir) = 0;
};

// The real operations through POSIX calls.
class PosixFileOps : public FileOps {
public:
    int currentDirectory(std::string& path) override;
    int status(const std::string& path, bool follow, struct stat& info) override;
    int realPath(const std::string& path, std::string& resolved) override;
    int canWrite(const std::string& path) override;
    int listDirectory(const std::string& dir, std::vector<std::string>& names) override;
    int openExisting(const std::string& path, int& fd) override;
    int testLock(int fd) override;
    int createExclusive(const std::string& path, mode_t mode, int& fd) override;
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override;
    int flush(int fd) override;
    int changeOwner(int fd, uid_t owner, gid_t group) override;
    int changeMode(int fd, mode_t mode) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int flushDirectory(const std::string& dir) override;
};

// The error number of the file layer for a host error at a step.
int runErrorForErrno(FileStep step, int error);

// The host's current directory as parts from the root; RunError on failure.
std::vector<std::string> hostCurrentDirectory(FileOps& ops);

// Replaces the file a checked name names with exactly these bytes.
void writeHostFile(const DosFileName& name, std::string_view bytes, FileOps& ops);

// The name check (RunError 64/68), then writeHostFile.
void writeDosFile(std::string_view dosName, std::string_view bytes, FileOps& ops);
void writeDosFile(std::string_view dosName, std::string_view bytes);

}  // namespace meridox
