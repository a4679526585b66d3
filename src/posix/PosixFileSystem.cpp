#include "posix/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <memory>

namespace meridox {
namespace {

constexpr mode_t kNewFileMode = 0666;   // the umask takes its share
constexpr mode_t kTempFileMode = 0600;  // until the old file's mode is given
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

FileFault result(int rc) { return rc == 0 ? FileFault::None : posixFault(errno); }

int fdOf(FileSystem::Handle file) { return static_cast<int>(file); }

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::File;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISLNK(mode)) return FileKind::Link;
    return FileKind::Other;
}

}  // namespace

FileFault posixFault(int error) {
    switch (error) {
        case 0: return FileFault::None;
        case ENOENT: return FileFault::Missing;
        case ENOTDIR: return FileFault::NotADirectory;
        case EEXIST: return FileFault::Exists;
        case EROFS: return FileFault::ReadOnlyMedium;
        case EWOULDBLOCK: return FileFault::Locked;
        case EMFILE:
        case ENFILE: return FileFault::TooManyOpen;
        case ENOSPC:
        case EDQUOT: return FileFault::NoSpace;
        case EIO: return FileFault::IoError;
        case ENXIO:
        case ENODEV: return FileFault::NoDevice;
        default: return FileFault::Refused;
    }
}

FileFault PosixFileSystem::currentDirectory(std::string& path) {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            path = buffer.c_str();
            return FileFault::None;
        }
        if (errno != ERANGE) return posixFault(errno);
        buffer.resize(buffer.size() * 2);
    }
}

FileFault PosixFileSystem::inspect(const std::string& path, bool followLinks, FileInfo& info) {
    struct stat st {};
    const int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0) return posixFault(errno);
    info.kind = kindOf(st.st_mode);
    info.readOnly = (st.st_mode & kWriteBits) == 0;
    info.attributes = st.st_mode & 07777;
    info.owner = st.st_uid;
    info.group = st.st_gid;
    return FileFault::None;
}

FileFault PosixFileSystem::resolveLink(const std::string& path, std::string& target) {
    std::unique_ptr<char, decltype(&std::free)> text(::realpath(path.c_str(), nullptr), &std::free);
    if (!text) return posixFault(errno);
    target = text.get();
    return FileFault::None;
}

FileFault PosixFileSystem::checkWritable(const std::string& path) { return result(::access(path.c_str(), W_OK)); }

FileFault PosixFileSystem::list(const std::string& dir, std::vector<std::string>& names) {
    return eachEntry(dir, [&names](std::string_view name) { names.emplace_back(name); });
}

// The entries as the kernel hands them over, a small buffer at a time, in
// the order readdir gives them: opendir's stream would take a 32 kB buffer
// of the heap (for a 400-entry /tmp, about 20 kB of it written).
FileFault PosixFileSystem::eachEntry(const std::string& dir, const std::function<void(std::string_view)>& each) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return posixFault(errno);
    alignas(dirent64) char buffer[2048];
    FileFault fault = FileFault::None;
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0) fault = posixFault(errno);
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            each(entry->d_name);
            at += entry->d_reclen;
        }
    }
    ::close(fd);
    return fault;
}

namespace {
// Open file description locks where the system has them (Linux); elsewhere
// the process's own record locks, which for a probe of another program's
// lock say the same.
#ifdef F_OFD_GETLK
constexpr int kGetLock = F_OFD_GETLK;
#else
constexpr int kGetLock = F_GETLK;
#endif
}  // namespace

// A record lock of another program shows through a lock probe; a whole-file
// lock through flock, which we then hold ourselves until the file is replaced.
FileFault PosixFileSystem::claim(const std::string& path, Handle& held) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return posixFault(errno);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    FileFault fault = FileFault::None;
    if (::fcntl(fd, kGetLock, &probe) != 0) {
        fault = posixFault(errno);
    } else if (probe.l_type != F_UNLCK) {
        fault = FileFault::Locked;
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        fault = posixFault(errno);
    }
    if (fault != FileFault::None) {
        ::close(fd);
        return fault;
    }
    held = fd;
    return FileFault::None;
}

FileFault PosixFileSystem::createExclusive(const std::string& path, bool replacing, Handle& file) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                          replacing ? kTempFileMode : kNewFileMode);
    if (fd < 0) return posixFault(errno);
    file = fd;
    return FileFault::None;
}

FileFault PosixFileSystem::write(Handle file, const char* data, std::size_t size, std::size_t& written) {
    for (;;) {
        const ssize_t n = ::write(fdOf(file), data, size);
        if (n >= 0) {
            written = static_cast<std::size_t>(n);
            return FileFault::None;
        }
        if (errno != EINTR) return posixFault(errno);
    }
}

FileFault PosixFileSystem::flush(Handle file) { return result(::fsync(fdOf(file))); }

// The owner first: giving a file away may clear its set-id bits, which the
// mode then puts back.
FileFault PosixFileSystem::keepAttributes(Handle file, const FileInfo& old) {
    if (::fchown(fdOf(file), old.owner, old.group) != 0 && errno != EPERM) return posixFault(errno);
    return result(::fchmod(fdOf(file), static_cast<mode_t>(old.attributes)));
}

FileFault PosixFileSystem::close(Handle file) { return result(::close(fdOf(file))); }

namespace {

// rename(2) through syscall(): the C library's rename() lies alone in a
// 64 kB stretch of its text that a run touches for nothing else, where
// syscall() sits among the calls the run makes anyway. The same call with the
// same errors; a kernel without renameat gets rename().
int renamePath(const char* from, const char* to) {
#ifdef SYS_renameat
    const long rc = ::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to);
    if (rc == 0 || errno != ENOSYS) return static_cast<int>(rc);
#endif
    return ::rename(from, to);
}

}  // namespace

// A rename either happens or leaves both names as they were: nothing is
// ever left over.
FileFault PosixFileSystem::replace(const std::string& from, const std::string& to, Handle claim, ReplaceLeftover&) {
    const FileFault fault = result(renamePath(from.c_str(), to.c_str()));
    if (claim != kNoHandle) ::close(fdOf(claim));
    return fault;
}

FileFault PosixFileSystem::remove(const std::string& path) { return result(::unlink(path.c_str())); }

FileFault PosixFileSystem::flushDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return posixFault(errno);
    const FileFault fault = result(::fsync(fd));
    ::close(fd);
    return fault;
}

std::string PosixFileSystem::join(const std::string& dir, const std::string& name) const {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string PosixFileSystem::parent(const std::string& path) const {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string PosixFileSystem::baseName(const std::string& path) const {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace meridox
