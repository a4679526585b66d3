/*
 * Walks the numbered directories under procRoot and picks out the DOSBox processes started with
 * one of the given configuration files. Each candidate passes through runsWith, which splits its
 * cmdline, tests the program name and then compares the remaining arguments with the
 * configurations as files. rescanNotes turns the first process found into a warning. Nothing is
 * kept between calls, so the answer holds only for the moment of the walk.
 */
#include "posix/DosboxProcesses.h"

#include <filesystem>
#include <system_error>

#include "dos/AsciiCase.h"
#include "posix/PosixDirectories.h"

namespace meridox {
namespace {

namespace fs = std::filesystem;

bool isNumber(const std::string& name) {
    // At most nine digits, so the largest value, 999999999, still fits the int that std::stoi
    // makes of it.
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 10;
}

// The arguments of a process, as its cmdline file has them (each ended by
// a NUL).
std::vector<std::string> argumentsOf(const fs::path& process) {
    std::string why;
    // An unreadable cmdline, as when the process has just ended, counts as empty and yields no
    // arguments.
    const std::string all = readWholeFile(process / "cmdline", why).value_or(std::string());
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1) {
        args.push_back(all.substr(start, end - start));
    }
    // A last argument without its closing NUL is still kept.
    if (start < all.size()) args.push_back(all.substr(start));
    return args;
}

bool isDosbox(const std::string& program) {
    const std::string name = fs::path(program).filename().string();
    // Only the first six letters count, so /usr/bin/dosbox-x passes too.
    return name.size() >= 6 && sameIgnoringAsciiCase(std::string_view(name).substr(0, 6), "dosbox");
}

bool namesOneOf(const fs::path& cwd, const std::string& arg, const std::vector<std::string>& configs) {
    const fs::path path = fs::path(arg).is_absolute() ? fs::path(arg) : cwd / arg;
    for (const std::string& config : configs) {
        std::error_code error;
        // Compares the files themselves, so a symbolic link or another spelling matches; an
        // argument that names no file, such as -conf, sets error and is passed over.
        if (fs::equivalent(path, config, error) && !error) return true;
    }
    return false;
}

bool runsWith(const fs::path& process, const std::vector<std::string>& configs) {
    const std::vector<std::string> args = argumentsOf(process);
    if (args.empty() || !isDosbox(args[0])) return false;
    std::error_code error;
    const fs::path cwd = fs::read_symlink(process / "cwd", error);
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!args[i].empty() && namesOneOf(error ? fs::path() : cwd, args[i], configs)) return true;
    }
    return false;
}

}  // namespace

std::vector<int> dosboxProcessesWith(const std::string& procRoot, const std::vector<std::string>& configs) {
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(procRoot, error)) {
        const std::string name = entry.path().filename().string();
        if (isNumber(name) && runsWith(entry.path(), configs)) found.push_back(std::stoi(name));
    }
    return found;
}

std::vector<std::string> rescanNotes(const std::string& procRoot, const std::vector<std::string>& configs,
                                     const std::string& dosName) {
    if (configs.empty()) return {};
    const std::vector<int> running = dosboxProcessesWith(procRoot, configs);
    if (running.empty()) return {};
    const std::size_t slash = dosName.find_last_of('\\');
    // C:\DOCS\A.TXT becomes A.TXT.
    const std::string name = slash == std::string::npos ? dosName : dosName.substr(slash + 1);
    return {"meridox: warning: DOSBox runs with this configuration (process " + std::to_string(running.front()) +
            "): its DIR lists " + name + " only after RESCAN is typed there\n"};
}

}  // namespace meridox
