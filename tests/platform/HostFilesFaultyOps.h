/*
 * Lets a test provoke one failure at a known point of a file operation and then look at what is
 * left on disk. Each FaultyFileOps override reports its FileStep to fault(), which counts the call
 * and decides whether the stored error is returned in place of the real result. ScratchDir
 * supplies the place to work in, and its helpers go straight to the system, so preparing and
 * inspecting files does not change the counts.
 */
#pragma once
// Test helpers for the file layer: the real POSIX operations with one chosen
// step made to fail with a chosen errno, and a scratch directory.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/HostFiles.h"

namespace meridox::test {

// Some operations share a step, and nth counts them together: with Lock and nth 2, one
// openExisting succeeds and the testLock after it fails.
class FaultyFileOps : public PosixFileOps {
public:
    // Fails the nth call (counted from 1) of step with error.
    FaultyFileOps(FileStep step, int error, int nth = 1) : step_(step), error_(error), nth_(nth) {}

    // Makes the failing write take this many bytes before it fails.
    void takeBeforeFailing(std::size_t bytes) { partial_ = bytes; }
    // Failed calls are included, because fault() counts before it decides.
    int calls(FileStep step) const {
        auto it = calls_.find(step);
        return it == calls_.end() ? 0 : it->second;
    }

    int currentDirectory(std::string& path) override {
        return fault(FileStep::Look) ? error_ : PosixFileOps::currentDirectory(path);
    }
    int status(const std::string& path, bool follow, struct stat& info) override {
        return fault(FileStep::Look) ? error_ : PosixFileOps::status(path, follow, info);
    }
    int realPath(const std::string& path, std::string& resolved) override {
        return fault(FileStep::Look) ? error_ : PosixFileOps::realPath(path, resolved);
    }
    int canWrite(const std::string& path) override {
        return fault(FileStep::Look) ? error_ : PosixFileOps::canWrite(path);
    }
    int listDirectory(const std::string& dir, std::vector<std::string>& names) override {
        return fault(FileStep::List) ? error_ : PosixFileOps::listDirectory(dir, names);
    }
    int openExisting(const std::string& path, int& fd) override {
        return fault(FileStep::Lock) ? error_ : PosixFileOps::openExisting(path, fd);
    }
    int testLock(int fd) override { return fault(FileStep::Lock) ? error_ : PosixFileOps::testLock(fd); }
    int createExclusive(const std::string& path, mode_t mode, int& fd) override {
        return fault(FileStep::Create) ? error_ : PosixFileOps::createExclusive(path, mode, fd);
    }
    // With nth 1, 3 bytes to take and a size of 10, the first call really writes 3 bytes and
    // reports them as a short write. It also moves nth_ to 2, so the error comes when the caller
    // writes the remaining 7.
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        if (!fault(FileStep::Write)) return PosixFileOps::write(fd, data, size, written);
        if (partial_ == 0) return error_;
        const std::size_t take = std::min(partial_, size);
        partial_ = 0;
        ++nth_;  // the next write fails
        return PosixFileOps::write(fd, data, take, written);
    }
    int flush(int fd) override { return fault(FileStep::Flush) ? error_ : PosixFileOps::flush(fd); }
    int changeOwner(int fd, uid_t owner, gid_t group) override {
        return fault(FileStep::Chown) ? error_ : PosixFileOps::changeOwner(fd, owner, group);
    }
    int changeMode(int fd, mode_t mode) override {
        return fault(FileStep::Chmod) ? error_ : PosixFileOps::changeMode(fd, mode);
    }
    // A failing close still releases the descriptor, as close does.
    int close(int fd) override {
        const int real = PosixFileOps::close(fd);
        return fault(FileStep::Close) ? error_ : real;
    }
    int rename(const std::string& from, const std::string& to) override {
        return fault(FileStep::Rename) ? error_ : PosixFileOps::rename(from, to);
    }
    int remove(const std::string& path) override {
        return fault(FileStep::Remove) ? error_ : PosixFileOps::remove(path);
    }

private:
    // The match is exact, so one call fails and later ones of the same step go through again. The
    // count must rise on each call, matching step or not, for calls() to be right.
    bool fault(FileStep step) {
        const int n = ++calls_[step];
        return step == step_ && n == nth_;
    }

    FileStep step_;
    int error_;
    int nth_;
    std::size_t partial_ = 0;
    std::map<FileStep, int> calls_;
};

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end.
class ScratchDir {
public:
    ScratchDir() {
        // Eight bytes after the slash, so that the directory has a valid DOS name.
        std::string pattern = "/tmp/mdXXXXXX";
        // mkdtemp replaces the X's inside the string's own buffer. If it fails, path_ stays empty
        // and the destructor removes nothing.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    // A copy would remove the same tree when it is destroyed, while the other object still uses
    // it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        if (!path_.empty()) removeTree(path_);
    }

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Entry names, sorted, without "." and "..".
    static std::vector<std::string> entries(const std::string& dir) {
        // A directory that can't be opened gives an empty list, the same as an empty one. readdir
        // promises no order, hence the sort.
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> entries() const { return entries(path_); }

    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::string& file, const std::string& bytes, mode_t mode = 0644) {
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // before chmod sets the mode, which the umask does not affect.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        ::chmod(file.c_str(), mode);
    }
    static mode_t mode(const std::string& file) {
        struct stat info {};
        // Keeps the permission, set-id and sticky bits without the file type; 0 also stands for a
        // file that can't be examined.
        return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

private:
    static void removeTree(const std::string& dir) {
        for (const auto& name : entries(dir)) {
            const std::string path = dir + "/" + name;
            struct stat info {};
            // lstat does not follow links, so a link to a directory is unlinked and its target
            // left alone. The chmod lets a subdirectory that a test made unreadable or read-only
            // be listed and emptied.
            if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
                ::chmod(path.c_str(), 0755);
                removeTree(path);
            } else {
                ::unlink(path.c_str());
            }
        }
        ::rmdir(dir.c_str());
    }

    std::string path_;
};

// The DOS name of a host path: its slashes as backslashes.
inline std::string dosNameOf(const std::string& hostPath) {
    std::string name = hostPath;
    // The leading slash is changed too and no drive is added: /tmp/a becomes \tmp\a.
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace meridox::test
