#pragma once
// A file system for tests: another one's operations, with the nth call of one
// chosen step made to fail with a chosen fault. It counts the calls of every
// step, so a test can tell that the step was reached.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dos/FileSystem.h"

namespace meridox::test {

class FaultyFileSystem : public FileSystem {
public:
    // Fails the nth call (counted from 1) of step with fault.
    FaultyFileSystem(FileSystem& real, FileStep step, FileFault fault, int nth = 1)
        : real_(real), step_(step), fault_(fault), nth_(nth) {}

    // Makes the failing write take this many bytes before it fails.
    void takeBeforeFailing(std::size_t bytes) { partial_ = bytes; }
    // Makes the failing replace stop half-way, as a host's replace can: the
    // old file moved to its name with this suffix, the new one left where
    // it is, and both said in the leftover.
    void stopHalfWay(std::string oldSuffix) { halfWaySuffix_ = std::move(oldSuffix); }
    int calls(FileStep step) const {
        auto it = calls_.find(step);
        return it == calls_.end() ? 0 : it->second;
    }

    FileFault currentDirectory(std::string& path) override {
        return fault(FileStep::Look) ? fault_ : real_.currentDirectory(path);
    }
    FileFault inspect(const std::string& path, bool followLinks, FileInfo& info) override {
        return fault(FileStep::Look) ? fault_ : real_.inspect(path, followLinks, info);
    }
    FileFault resolveLink(const std::string& path, std::string& target) override {
        return fault(FileStep::Look) ? fault_ : real_.resolveLink(path, target);
    }
    FileFault checkWritable(const std::string& path) override {
        return fault(FileStep::Look) ? fault_ : real_.checkWritable(path);
    }
    FileFault list(const std::string& dir, std::vector<std::string>& names) override {
        return fault(FileStep::List) ? fault_ : real_.list(dir, names);
    }
    FileFault claim(const std::string& path, Handle& held) override {
        return fault(FileStep::Lock) ? fault_ : real_.claim(path, held);
    }
    FileFault createExclusive(const std::string& path, bool replacing, Handle& file) override {
        return fault(FileStep::Create) ? fault_ : real_.createExclusive(path, replacing, file);
    }
    FileFault write(Handle file, const char* data, std::size_t size, std::size_t& written) override {
        if (!fault(FileStep::Write)) return real_.write(file, data, size, written);
        if (partial_ == 0) return fault_;
        const std::size_t take = std::min(partial_, size);
        partial_ = 0;
        ++nth_;  // the next write fails
        return real_.write(file, data, take, written);
    }
    FileFault flush(Handle file) override { return fault(FileStep::Flush) ? fault_ : real_.flush(file); }
    FileFault keepAttributes(Handle file, const FileInfo& old) override {
        return fault(FileStep::Keep) ? fault_ : real_.keepAttributes(file, old);
    }
    // A failing close still releases the file, as a real close does.
    FileFault close(Handle file) override {
        const FileFault real = real_.close(file);
        return fault(FileStep::Close) ? fault_ : real;
    }
    // A failing replace still lets go of the claim, as the seam promises.
    FileFault replace(const std::string& from, const std::string& to, Handle claim, ReplaceLeftover& left) override {
        if (!fault(FileStep::Replace)) return real_.replace(from, to, claim, left);
        if (claim != kNoHandle) real_.close(claim);
        if (halfWaySuffix_.empty()) return fault_;
        ReplaceLeftover moved;
        if (real_.replace(to, to + halfWaySuffix_, kNoHandle, moved) != FileFault::None) return fault_;
        left.newAt = from;
        left.oldAt = to + halfWaySuffix_;
        return fault_;
    }
    FileFault remove(const std::string& path) override {
        return fault(FileStep::Remove) ? fault_ : real_.remove(path);
    }
    FileFault flushDirectory(const std::string& dir) override { return real_.flushDirectory(dir); }

    std::string join(const std::string& dir, const std::string& name) const override { return real_.join(dir, name); }
    std::string parent(const std::string& path) const override { return real_.parent(path); }
    std::string baseName(const std::string& path) const override { return real_.baseName(path); }

private:
    bool fault(FileStep step) {
        const int n = ++calls_[step];
        return step == step_ && n == nth_;
    }

    FileSystem& real_;
    FileStep step_;
    FileFault fault_;
    int nth_;
    std::size_t partial_ = 0;
    std::string halfWaySuffix_;
    std::map<FileStep, int> calls_;
};

}  // namespace meridox::test
