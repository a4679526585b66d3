/*
 * Answers questions about host directories and files with direct system calls: what a path is,
 * where the home and configuration folders lie, and what a file or directory holds. Failures come
 * back as values rather than exceptions: an empty optional, a default Probe or a fallback path.
 * readWholeFile is a free function so that code without a PosixDirectories object can use it, as
 * the process search does for cmdline files. Descriptors are closed before the function that
 * opened them returns.
 */
#include "posix/PosixDirectories.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "posix/PosixFileSystem.h"

namespace meridox {

// The kind is that of the resolved target, so a symbolic link to a directory is a Directory. A
// path that can't be resolved gives the default Probe.
HostDirectories::Probe PosixDirectories::probe(const std::string& path) {
    Probe found;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    struct stat info {};
    if (!resolved || ::stat(resolved.get(), &info) != 0) return found;
    found.resolved = resolved.get();
    found.kind = S_ISDIR(info.st_mode) ? Kind::Directory : S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
    return found;
}

std::string PosixDirectories::currentDirectory() {
    // With a null buffer getcwd allocates one of the needed size, which the deleter frees.
    std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
    return here ? here.get() : ".";
}

std::optional<std::string> PosixDirectories::homeOf(const std::string& user) {
    if (user.empty()) {
        // An empty HOME counts as unset, and the user database is asked instead.
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home);
    }
    const passwd* entry = user.empty() ? ::getpwuid(::getuid()) : ::getpwnam(user.c_str());
    if (entry == nullptr || entry->pw_dir == nullptr) return std::nullopt;
    // Copied at once, because the entry lies in storage that the next getpwuid or getpwnam call
    // may overwrite.
    return std::string(entry->pw_dir);
}

DosboxFolders PosixDirectories::dosboxFolders() {
    const auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // Set but empty is treated as unset.
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    };
    DosboxFolders folders;
    folders.current = currentDirectory();
    folders.home = homeOf("");
    folders.xdgConfigHome = variable("XDG_CONFIG_HOME");
    folders.xdgDataHome = variable("XDG_DATA_HOME");
    return folders;
}

// Read with the system's calls: the streams library would cost every start
// of the program its initialisation, used or not.
std::optional<std::string> readWholeFile(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // Sized to the file at once: grown by doubling, a 95 kB configuration
    // would take 128 kB and the copies on the way.
    std::string text;
    struct stat info {};
    // The size is only a hint: files under /proc report 0 yet have content, so the loop below
    // reads until the end whatever fstat said.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            // Saved before close, which may change errno. An interrupted read doesn't come here
            // but is tried again.
            const int error = n == 0 ? 0 : errno;
            ::close(fd);
            if (error == 0) return text;
            why = std::strerror(error);
            return std::nullopt;
        }
    }
}

std::optional<std::string> PosixDirectories::readFile(const std::string& path, std::string& why) {
    return readWholeFile(path, why);
}

// In readdir's order, which is the order DOSBox reads the directory in.
std::optional<std::vector<std::string>> PosixDirectories::listDirectory(const std::string& path) {
    std::vector<std::string> names;
    if (PosixFileSystem().list(path, names) != FileFault::None) return std::nullopt;
    return names;
}

// Only the part asked for: a disk image may be large.
std::optional<HostDirectories::FileBytes> PosixDirectories::readBytes(const std::string& path, std::uint64_t offset,
                                                                       std::size_t count) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    FileBytes out;
    // The size of the whole file, not of the part read, so a caller can tell how much lies beyond
    // it.
    out.size = static_cast<std::uint64_t>(info.st_size);
    out.bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        // pread may return less than asked, so each round continues after the bytes already held.
        const ssize_t n = ::pread(fd, out.bytes.data() + got, count - got, static_cast<off_t>(offset + got));
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    // Cuts off the unfilled tail: offset 1000 and count 512 in a file of 1200 bytes leave 200
    // bytes, and an offset past the end leaves none.
    out.bytes.resize(got);
    return out;
}

}  // namespace meridox
