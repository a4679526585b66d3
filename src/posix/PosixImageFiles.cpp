/*
 * Opens disk image files as byte-addressed devices and names another process that holds one.
 * Opening checks for a regular file and, for writing, takes two kinds of exclusive lock before it
 * wraps the descriptor in a device; the locks last as long as that descriptor. When locking fails,
 * /proc is searched to say who is in the way: first the lock table, then the open descriptors of
 * each process that can be read. The same search can be asked for without opening the image.
 */
#include "posix/PosixImageFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "posix/PosixDirectories.h"
#include "posix/PosixFileSystem.h"

namespace meridox {
namespace {

// An open image file as a device; closed with it.
class FdDevice : public BlockDevice {
public:
    // Takes over the descriptor: the destructor closes it, which also drops the locks, so a copy
    // would close it twice. The size is fixed here and does not follow later changes to the file.
    FdDevice(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FdDevice() override { ::close(fd_); }
    FdDevice(const FdDevice&) = delete;
    FdDevice& operator=(const FdDevice&) = delete;
    std::uint64_t size() const override { return size_; }
    FileFault read(std::uint64_t offset, char* data, std::size_t size) override {
        // The range is checked once, before the loop; after that each short transfer moves
        // pointer, offset and remaining size together.
        if (!withinLength(offset, size, size_)) return FileFault::IoError;
        while (size > 0) {
            const ssize_t got = ::pread(fd_, data, size, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            // Zero bytes inside the checked range means the file has become shorter since it was
            // opened, so it counts as an error rather than a short read.
            if (got <= 0) return got < 0 ? posixFault(errno) : FileFault::IoError;
            data += got;
            size -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return FileFault::None;
    }
    FileFault write(std::uint64_t offset, const char* data, std::size_t size) override {
        if (!withinLength(offset, size, size_)) return FileFault::IoError;
        while (size > 0) {
            const ssize_t put = ::pwrite(fd_, data, size, static_cast<off_t>(offset));
            if (put < 0 && errno == EINTR) continue;
            // errno says nothing when pwrite returns 0, so that case gets a fault of its own.
            // Bytes from earlier rounds stay written after a failure.
            if (put <= 0) return put < 0 ? posixFault(errno) : FileFault::NoSpace;
            data += put;
            size -= static_cast<std::size_t>(put);
            offset += static_cast<std::uint64_t>(put);
        }
        return FileFault::None;
    }
    FileFault flush() override { return ::fsync(fd_) == 0 ? FileFault::None : posixFault(errno); }

private:
    int fd_;
    std::uint64_t size_;
};

// The whole file locked for writing, as no other lock on it allows.
bool lockWhole(int fd) {
    // Zero start and length cover the file from its first byte to its end, however far it grows.
    // Open file description locks also require l_pid to be 0, which the zero fill provides. A
    // write lock needs a descriptor open for writing.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) return false;
#else
    if (::fcntl(fd, F_SETLK, &lock) != 0) return false;
#endif
    // Neither lock waits. If this one fails, the record lock taken above stays until the caller
    // closes the descriptor.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A small file of /proc, empty when it cannot be read.
std::string fileText(const std::string& path) {
    std::string why;
    return readWholeFile(path, why).value_or(std::string());
}

std::string commandOf(const std::string& procRoot, const std::string& pid) {
    const std::string text = fileText(procRoot + "/" + pid + "/comm");
    const std::string name = text.substr(0, text.find('\n'));
    return name.empty() ? "a process" : name;
}

// The words of a line, split at spaces and tabs.
std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const std::size_t end = line.find_first_of(" \t", at);
        // At the last word end is npos; substr cuts the oversized count to the line, and the next
        // search from npos ends the loop.
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

bool allDigits(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

// A lock in /proc/locks on the file: its process, or "-1" for an open file
// description lock, which names none.
std::string lockingPid(const struct stat& file, const std::string& procRoot) {
    const std::string locks = fileText(procRoot + "/locks");
    const std::string self = std::to_string(::getpid());
    std::size_t at = 0;
    while (at < locks.size()) {
        std::size_t end = locks.find('\n', at);
        if (end == std::string::npos) end = locks.size();
        std::vector<std::string> words = wordsOf(std::string_view(locks).substr(at, end - at));
        at = end + 1;
        // id, kind, mode, access, pid, device:inode; "->" after the id marks a waiting lock
        if (words.size() > 1 && words[1] == "->") words.erase(words.begin() + 1);
        if (words.size() < 6) continue;
        const std::string& pid = words[4];
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // Device numbers are hexadecimal and the inode decimal: 08:11:1234 is major 8, minor 17,
        // inode 1234.
        if (std::sscanf(words[5].c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (inode != file.st_ino || major != ::major(file.st_dev) || minor != ::minor(file.st_dev)) continue;
        if (pid != self) return pid;
    }
    return {};
}

// A process other than this one with the file open.
std::string openingPid(const struct stat& file, const std::string& procRoot) {
    const std::string self = std::to_string(::getpid());
    DIR* proc = ::opendir(procRoot.c_str());
    if (proc == nullptr) return {};
    std::string found;
    while (const dirent* process = ::readdir(proc)) {
        // Skips entries that are not processes, and this process, whose own descriptor on the
        // image would otherwise match.
        if (!allDigits(process->d_name) || process->d_name == self) continue;
        const std::string fdDir = procRoot + "/" + process->d_name + "/fd";
        DIR* fds = ::opendir(fdDir.c_str());
        if (fds == nullptr) continue;
        while (const dirent* fd = ::readdir(fds)) {
            struct stat open {};
            // stat follows the descriptor's link to the open file itself, so a match does not
            // depend on the path it was opened by.
            if (!allDigits(fd->d_name) || ::stat((fdDir + "/" + fd->d_name).c_str(), &open) != 0) continue;
            if (open.st_ino == file.st_ino && open.st_dev == file.st_dev) {
                found = process->d_name;
                break;
            }
        }
        ::closedir(fds);
        // The inner break leaves only the descriptor loop; stopping here lets both directories be
        // closed.
        if (!found.empty()) break;
    }
    ::closedir(proc);
    return found;
}

}  // namespace

std::string processHolding(const std::string& path, const std::string& procRoot) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return {};
    std::string pid = lockingPid(file, procRoot);
    const bool locked = !pid.empty();
    // An unnamed lock owner is looked for among the open descriptors instead. With none found
    // there, the lock alone is still reported.
    if (pid.empty() || pid == "-1") pid = openingPid(file, procRoot);
    if (pid.empty()) return locked ? "another program (it holds a lock on the image)" : std::string();
    return commandOf(procRoot, pid) + " (pid " + pid + ")";
}

std::unique_ptr<BlockDevice> PosixImageFiles::open(const std::string& path, bool writing, std::string& why) {
    const int fd = ::open(path.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a plain file";
        ::close(fd);
        return nullptr;
    }
    if (writing && !lockWhole(fd)) {
        // The holder may have ended or be unreadable by now, hence the general wording as a
        // fallback.
        const std::string holder = processHolding(path, "/proc");
        why = "it is locked by " + (holder.empty() ? std::string("another program") : holder) +
              ": stop it before writing into the image";
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FdDevice>(fd, static_cast<std::uint64_t>(info.st_size));
}

std::string PosixImageFiles::heldBy(const std::string& path) { return processHolding(path, "/proc"); }

// By clock_gettime, not time(): the C library resolves time() for the
// processor when the program is loaded, which pages in a 64 kB stretch of its
// text that nothing else a run calls is in.
DosStamp PosixImageFiles::now() {
    timespec wall{};
    ::clock_gettime(CLOCK_REALTIME, &wall);
    const std::time_t clock = wall.tv_sec;
    struct tm local {};
    ::localtime_r(&clock, &local);
    // tm_year counts from 1900 and tm_mon from 0: 95 and 11 become 1995 and 12.
    return dosStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace meridox
