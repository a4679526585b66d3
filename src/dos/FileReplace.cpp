#include "dos/FileReplace.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

namespace meridox {
namespace {

constexpr int kTempAttempts = 100;

RaiseSite siteOf(FileStep step) {
    switch (step) {
        case FileStep::Look: return RaiseSite::FileLook;
        case FileStep::List: return RaiseSite::FileList;
        case FileStep::Lock: return RaiseSite::FileLock;
        case FileStep::Create: return RaiseSite::FileCreate;
        case FileStep::Write: return RaiseSite::FileWrite;
        case FileStep::Flush: return RaiseSite::FileFlush;
        case FileStep::Keep: return RaiseSite::FileKeep;
        case FileStep::Close: return RaiseSite::FileClose;
        case FileStep::Replace: return RaiseSite::FileReplace;
        case FileStep::Remove: return RaiseSite::FileRemove;
    }
    return RaiseSite::FileLook;
}

// The error number of a failure at a step. A full disk is "Disk full" while
// bytes go out and "Too many files" when a directory entry cannot be made.
int errorNumberOf(FileStep step, FileFault fault) {
    const bool writing = step == FileStep::Write || step == FileStep::Flush || step == FileStep::Close;
    switch (fault) {
        case FileFault::Missing:
        case FileFault::NotADirectory: return kPathNotFound;
        case FileFault::ReadOnlyMedium:
        case FileFault::Locked: return kPermissionDenied;
        case FileFault::TooManyOpen: return kTooManyFiles;
        case FileFault::NoSpace: return writing ? kDiskFull : kTooManyFiles;
        case FileFault::IoError: return kDeviceIoError;
        case FileFault::NoDevice: return kDeviceUnavailable;
        case FileFault::NotReady: return kDiskNotReady;
        case FileFault::WriteFault: return kDeviceFault;
        case FileFault::UnknownMedia: return kDiskMediaError;
        default: return kPathFileAccessError;
    }
}

// What a failed replace left where, for the report: nothing when the old
// file is still under its name.
std::string leftoverText(const std::string& path, const ReplaceLeftover& left) {
    if (left.newAt.empty() && left.oldAt.empty()) return {};
    std::string text = "no file is left at " + path;
    if (!left.newAt.empty()) text += "; the new content is kept in " + left.newAt;
    if (!left.oldAt.empty()) text += "; the old content is kept in " + left.oldAt;
    return text;
}

// Where the file is: the path to replace, and what stands there now.
struct Target {
    std::string path;
    std::optional<FileInfo> existing;
};

// An existing name that is a symbolic link is replaced where it points; a
// link that points nowhere stays a link and is refused as not a file.
void followLink(FileSystem& files, Target& target) {
    std::string resolved;
    const FileFault fault = files.resolveLink(target.path, resolved);
    if (fault == FileFault::Missing) return;
    checkFileStep(FileStep::Look, fault);
    target.path = resolved;
    FileInfo info;
    checkFileStep(FileStep::Look, files.inspect(target.path, true, info));
    target.existing = info;
}

Target findTarget(FileSystem& files, const std::string& path) {
    Target target{path, std::nullopt};
    FileInfo info;
    const FileFault fault = files.inspect(path, false, info);
    if (fault == FileFault::Missing) return target;
    checkFileStep(FileStep::Look, fault);
    target.existing = info;
    if (info.kind == FileKind::Link) followLink(files, target);
    return target;
}

// An open file closed when it goes out of scope, unless it was handed over.
class HeldFile {
public:
    explicit HeldFile(FileSystem& files) : files_(files) {}
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() {
        if (open) files_.close(handle);
    }
    // Hands the handle over to be closed by the caller.
    FileSystem::Handle release() {
        open = false;
        return handle;
    }
    FileSystem::Handle handle = FileSystem::kNoHandle;
    bool open = false;

private:
    FileSystem& files_;
};

// The existing file must be a plain file that anyone may write (whoever runs
// the program, root included), writable by this process, and not locked by
// another program. It stays claimed until the replace lets go of it.
std::unique_ptr<HeldFile> claimExisting(FileSystem& files, const Target& target) {
    if (target.existing->kind != FileKind::File) {
        throw RunError(kPathFileAccessError, RaiseSite::NotAFile, target.path + " is not a plain file");
    }
    if (target.existing->readOnly) throw RunError(kPathFileAccessError, RaiseSite::ReadOnlyFile, target.path + " is read-only");
    checkFileStep(FileStep::Look, files.checkWritable(target.path));
    auto held = std::make_unique<HeldFile>(files);
    checkFileStep(FileStep::Lock, files.claim(target.path, held->handle));
    held->open = true;
    return held;
}

// A seed from the system's random source, in a function of its own: a
// std::random_device is about 5 kB (libstdc++'s holds a generator of its own
// for when no device is there), and its frame is gone again before the file
// calls are made further down the stack.
[[gnu::noinline]] std::uint32_t randomSeed() { return std::random_device{}(); }

// The name's letters: a generator of a few bytes, enough for six letters a
// try (std::mt19937 is 5 kB of state, all of it written when seeded).
std::string tempName(const std::string& name, std::minstd_rand& random) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text = "." + name + ".";
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (int i = 0; i < 6; ++i) text += kLetters[pick(random)];
    return text;
}

// The temporary file beside the target: removed again unless it took the
// target's place.
class TempFile {
public:
    TempFile(FileSystem& files, const Target& target) : files_(files), file_(files) {
        const std::string dir = files.parent(target.path);
        const std::string base = files.baseName(target.path);
        std::minstd_rand random(randomSeed());
        FileFault fault = FileFault::Exists;
        for (int i = 0; i < kTempAttempts && fault == FileFault::Exists; ++i) {
            path_ = files.join(dir, tempName(base, random));
            fault = files.createExclusive(path_, target.existing.has_value(), file_.handle);
        }
        checkFileStep(FileStep::Create, fault);
        file_.open = true;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (file_.open) files_.close(file_.release());
        if (!committed_) files_.remove(path_);
    }

    void writeAll(std::string_view bytes) {
        while (!bytes.empty()) {
            std::size_t written = 0;
            const FileFault fault = files_.write(file_.handle, bytes.data(), bytes.size(), written);
            // A write that takes nothing has found the disk full.
            checkFileStep(FileStep::Write, fault != FileFault::None ? fault
                                           : written == 0        ? FileFault::NoSpace
                                                                 : FileFault::None);
            bytes.remove_prefix(std::min(written, bytes.size()));
        }
    }

    // The claim on the old file, if any, is handed to the replace, which
    // lets go of it.
    void finish(const Target& target, HeldFile* claim) {
        checkFileStep(FileStep::Flush, files_.flush(file_.handle));
        if (target.existing) checkFileStep(FileStep::Keep, files_.keepAttributes(file_.handle, *target.existing));
        checkFileStep(FileStep::Close, files_.close(file_.release()));
        const FileSystem::Handle old = claim != nullptr ? claim->release() : FileSystem::kNoHandle;
        ReplaceLeftover left;
        const FileFault fault = files_.replace(path_, target.path, old, left);
        // With the name left empty, the temporary file may hold the only
        // copy of the new content: it stays, and the report says where.
        if (fault == FileFault::None || !left.newAt.empty()) committed_ = true;
        if (fault != FileFault::None) throw RunError(errorNumberOf(FileStep::Replace, fault), RaiseSite::FileReplace,
                                                     leftoverText(target.path, left));
    }

private:
    FileSystem& files_;
    HeldFile file_;
    std::string path_;
    bool committed_ = false;
};

}  // namespace

void raiseFileFault(FileStep step, FileFault fault) { throw RunError(errorNumberOf(step, fault), siteOf(step)); }

void replaceFileWhole(FileSystem& files, const std::string& path, std::string_view bytes) {
    const Target target = findTarget(files, path);
    if (target.existing && target.existing->kind == FileKind::Directory) {
        throw RunError(kPathFileAccessError, RaiseSite::NotAFile, target.path + " is a directory");
    }
    std::unique_ptr<HeldFile> held;
    if (target.existing) held = claimExisting(files, target);
    TempFile temp(files, target);
    temp.writeAll(bytes);
    temp.finish(target, held.get());
    files.flushDirectory(files.parent(target.path));  // the file is in place; this only hastens it to the disk
}

}  // namespace meridox
