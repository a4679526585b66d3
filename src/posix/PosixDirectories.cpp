#include "posix/PosixDirectories.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace meridox {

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
    std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
    return here ? here.get() : ".";
}

std::optional<std::string> PosixDirectories::homeOf(const std::string& user) {
    if (user.empty()) {
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home);
    }
    const passwd* entry = user.empty() ? ::getpwuid(::getuid()) : ::getpwnam(user.c_str());
    if (entry == nullptr || entry->pw_dir == nullptr) return std::nullopt;
    return std::string(entry->pw_dir);
}

DosboxFolders PosixDirectories::dosboxFolders() {
    const auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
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
std::optional<std::string> PosixDirectories::readFile(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            const int error = n == 0 ? 0 : errno;
            ::close(fd);
            if (error == 0) return text;
            why = std::strerror(error);
            return std::nullopt;
        }
    }
}

}  // namespace meridox
