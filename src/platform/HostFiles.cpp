#include "platform/HostFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <random>

#include "console/RunError.h"

namespace meridox {
namespace {

constexpr mode_t kNewFileMode = 0666;   // the umask takes its share
constexpr mode_t kTempFileMode = 0600;  // until the old file's mode is given
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int kTempAttempts = 100;

[[noreturn]] void fail(FileStep step, int error) { throw RunError(runErrorForErrno(step, error)); }

void check(FileStep step, int error) {
    if (error != 0) fail(step, error);
}

std::string childPath(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

char lowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// The entries of dir that match name ignoring case, in byte order.
std::vector<std::string> caseMatches(FileOps& ops, const std::string& dir, const std::string& name) {
    std::vector<std::string> names;
    check(FileStep::List, ops.listDirectory(dir, names));
    std::vector<std::string> matches;
    for (auto& entry : names) {
        if (sameIgnoringCase(entry, name)) matches.push_back(std::move(entry));
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

bool isDirectory(FileOps& ops, const std::string& path) {
    struct stat info {};
    return ops.status(path, true, info) == 0 && S_ISDIR(info.st_mode);
}

// The directory part below dir: exactly as spelled, else the first entry that
// matches ignoring case. A part that is missing or not a directory is 76.
std::string findDirectory(FileOps& ops, const std::string& dir, const std::string& part) {
    const std::string exact = childPath(dir, part);
    struct stat info {};
    const int error = ops.status(exact, true, info);
    if (error == 0) {
        if (S_ISDIR(info.st_mode)) return exact;
        throw RunError(kPathNotFound);
    }
    if (error != ENOENT) fail(FileStep::Look, error);
    for (const auto& entry : caseMatches(ops, dir, part)) {
        const std::string path = childPath(dir, entry);
        if (isDirectory(ops, path)) return path;
    }
    throw RunError(kPathNotFound);
}

// Where the file is: the path to replace, and what stands there now.
struct Target {
    std::string dir;
    std::string path;
    bool exists = false;
    struct stat info {};
};

// An existing name that is a symbolic link is replaced where it points; a
// link that points nowhere stays a link and is refused as not a file.
void followLink(FileOps& ops, Target& target) {
    std::string resolved;
    const int error = ops.realPath(target.path, resolved);
    if (error == ENOENT) return;
    check(FileStep::Look, error);
    target.path = resolved;
    target.dir = resolved.substr(0, std::max<std::size_t>(resolved.rfind('/'), 1));
    check(FileStep::Look, ops.status(target.path, true, target.info));
}

bool lookUp(FileOps& ops, Target& target) {
    const int error = ops.status(target.path, false, target.info);
    if (error == ENOENT) return false;
    check(FileStep::Look, error);
    return true;
}

Target findFile(FileOps& ops, const std::string& dir, const std::string& name) {
    Target target{dir, childPath(dir, name)};
    target.exists = lookUp(ops, target);
    if (!target.exists) {
        const auto matches = caseMatches(ops, dir, name);
        if (!matches.empty()) {
            target.path = childPath(dir, matches.front());
            target.exists = lookUp(ops, target);
        }
    }
    if (target.exists && S_ISLNK(target.info.st_mode)) followLink(ops, target);
    return target;
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(FileOps& ops) : ops_(ops) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ops_.close(fd);
    }
    int fd = -1;

private:
    FileOps& ops_;
};

// The existing file must be a regular file with a write permission bit
// (whoever runs the program, root included), writable by this process, and
// not locked by another program. The returned descriptor holds a lock of our
// own on it until the file is replaced.
std::unique_ptr<Descriptor> claimExisting(FileOps& ops, const Target& target) {
    if (!S_ISREG(target.info.st_mode)) throw RunError(kPathFileAccessError);
    if ((target.info.st_mode & kWriteBits) == 0) throw RunError(kPathFileAccessError);
    check(FileStep::Look, ops.canWrite(target.path));
    auto held = std::make_unique<Descriptor>(ops);
    check(FileStep::Lock, ops.openExisting(target.path, held->fd));
    check(FileStep::Lock, ops.testLock(held->fd));
    return held;
}

std::string tempName(const std::string& name, std::mt19937& random) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text = "." + name + ".";
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (int i = 0; i < 6; ++i) text += kLetters[pick(random)];
    return text;
}

// The temporary file beside the target: removed again unless committed.
class TempFile {
public:
    TempFile(FileOps& ops, const Target& target) : ops_(ops), descriptor_(ops) {
        const std::string base = target.path.substr(target.path.rfind('/') + 1);
        const mode_t mode = target.exists ? kTempFileMode : kNewFileMode;
        std::mt19937 random(std::random_device{}());
        int error = EEXIST;
        for (int i = 0; i < kTempAttempts && error == EEXIST; ++i) {
            path_ = childPath(target.dir, tempName(base, random));
            error = ops_.createExclusive(path_, mode, descriptor_.fd);
        }
        if (error != 0) {
            descriptor_.fd = -1;
            fail(FileStep::Create, error);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (descriptor_.fd >= 0) {
            ops_.close(descriptor_.fd);
            descriptor_.fd = -1;
        }
        if (!committed_) ops_.remove(path_);
    }

    void writeAll(std::string_view bytes) {
        while (!bytes.empty()) {
            std::size_t written = 0;
            const int error = ops_.write(descriptor_.fd, bytes.data(), bytes.size(), written);
            // A write that takes nothing has found the disk full.
            check(FileStep::Write, error != 0 ? error : written == 0 ? ENOSPC : 0);
            bytes.remove_prefix(std::min(written, bytes.size()));
        }
    }

    void finish(const Target& target) {
        check(FileStep::Flush, ops_.flush(descriptor_.fd));
        if (target.exists) keepOwnerAndMode(target.info);
        const int fd = descriptor_.fd;
        descriptor_.fd = -1;
        check(FileStep::Close, ops_.close(fd));
        check(FileStep::Rename, ops_.rename(path_, target.path));
        committed_ = true;
    }

private:
    // The owner first: giving a file away may clear its set-id bits, which
    // the mode then puts back. Where the process may not give the file that
    // owner or group (not root, another user's file), it keeps its own.
    void keepOwnerAndMode(const struct stat& old) {
        const int error = ops_.changeOwner(descriptor_.fd, old.st_uid, old.st_gid);
        if (error != EPERM) check(FileStep::Chown, error);
        check(FileStep::Chmod, ops_.changeMode(descriptor_.fd, old.st_mode & 07777));
    }

    FileOps& ops_;
    Descriptor descriptor_;
    std::string path_;
    bool committed_ = false;
};

}  // namespace

int runErrorForErrno(FileStep step, int error) {
    const bool writing = step == FileStep::Write || step == FileStep::Flush || step == FileStep::Close;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return kPathNotFound;
        case EROFS:
            return kPermissionDenied;
        case EMFILE:
        case ENFILE:
            return kTooManyFiles;
        case ENOSPC:
        case EDQUOT:
            return writing ? kDiskFull : kTooManyFiles;
        case EIO:
            return kDeviceIoError;
        case ENXIO:
        case ENODEV:
            return kDeviceUnavailable;
        case EWOULDBLOCK:
            return step == FileStep::Lock ? kPermissionDenied : kPathFileAccessError;
        default:
            return kPathFileAccessError;
    }
}

std::vector<std::string> hostCurrentDirectory(FileOps& ops) {
    std::string path;
    check(FileStep::Look, ops.currentDirectory(path));
    return hostPathParts(path);
}

void writeHostFile(const DosFileName& name, std::string_view bytes, FileOps& ops) {
    if (name.parts.empty()) throw RunError(kPathFileAccessError);  // the root directory itself
    std::string dir = "/";
    for (std::size_t i = 0; i + 1 < name.parts.size(); ++i) dir = findDirectory(ops, dir, name.parts[i]);
    const Target target = findFile(ops, dir, name.parts.back());
    if (target.exists && S_ISDIR(target.info.st_mode)) throw RunError(kPathFileAccessError);
    std::unique_ptr<Descriptor> held;
    if (target.exists) held = claimExisting(ops, target);
    TempFile temp(ops, target);
    temp.writeAll(bytes);
    temp.finish(target);
    ops.flushDirectory(target.dir);  // the file is in place; this only hastens it to the disk
}

void writeDosFile(std::string_view dosName, std::string_view bytes, FileOps& ops) {
    const DosFileName name = checkDosFileName(dosName, [&ops] { return hostCurrentDirectory(ops); });
    writeHostFile(name, bytes, ops);
}

void writeDosFile(std::string_view dosName, std::string_view bytes) {
    PosixFileOps ops;
    writeDosFile(dosName, bytes, ops);
}

// ---- the real operations ----

namespace {
int result(int rc) { return rc == 0 ? 0 : errno; }

struct DirCloser {
    void operator()(DIR* stream) const { ::closedir(stream); }
};
}  // namespace

int PosixFileOps::currentDirectory(std::string& path) {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            path = buffer.data();
            return 0;
        }
        if (errno != ERANGE) return errno;
        buffer.resize(buffer.size() * 2);
    }
}

int PosixFileOps::status(const std::string& path, bool follow, struct stat& info) {
    return result(follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info));
}

int PosixFileOps::realPath(const std::string& path, std::string& resolved) {
    std::unique_ptr<char, decltype(&std::free)> text(::realpath(path.c_str(), nullptr), &std::free);
    if (!text) return errno;
    resolved = text.get();
    return 0;
}

int PosixFileOps::canWrite(const std::string& path) { return result(::access(path.c_str(), W_OK)); }

int PosixFileOps::listDirectory(const std::string& dir, std::vector<std::string>& names) {
    std::unique_ptr<DIR, DirCloser> stream(::opendir(dir.c_str()));
    if (!stream) return errno;
    errno = 0;
    while (const dirent* entry = ::readdir(stream.get())) {
        names.emplace_back(entry->d_name);
        errno = 0;
    }
    return errno;
}

int PosixFileOps::openExisting(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    return fd >= 0 ? 0 : errno;
}

int PosixFileOps::testLock(int fd) {
    // A record lock of another program shows through F_GETLK; a whole-file
    // lock through flock, which we then hold ourselves until the file is replaced.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return errno;
    if (probe.l_type != F_UNLCK) return EWOULDBLOCK;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno;
    return 0;
}

int PosixFileOps::createExclusive(const std::string& path, mode_t mode, int& fd) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    return fd >= 0 ? 0 : errno;
}

int PosixFileOps::write(int fd, const char* data, std::size_t size, std::size_t& written) {
    for (;;) {
        const ssize_t n = ::write(fd, data, size);
        if (n >= 0) {
            written = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

int PosixFileOps::flush(int fd) { return result(::fsync(fd)); }

int PosixFileOps::changeOwner(int fd, uid_t owner, gid_t group) { return result(::fchown(fd, owner, group)); }

int PosixFileOps::changeMode(int fd, mode_t mode) { return result(::fchmod(fd, mode)); }

int PosixFileOps::close(int fd) { return result(::close(fd)); }

int PosixFileOps::rename(const std::string& from, const std::string& to) {
    return result(::rename(from.c_str(), to.c_str()));
}

int PosixFileOps::remove(const std::string& path) { return result(::unlink(path.c_str())); }

int PosixFileOps::flushDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = result(::fsync(fd));
    ::close(fd);
    return error;
}

}  // namespace meridox
