#pragma once
// The host's file system as the file layer needs it: a few operations, each
// reporting success or one of a few kinds of failure that every host can
// tell. A host maps its own errors onto these kinds once, in its own folder;
// the file layer turns a kind, at the step where it happened, into the error
// number of its report.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace meridox {

// How an operation failed. None is success.
enum class FileFault {
    None,
    Missing,         // no such file or directory
    NotADirectory,   // a part of the path is not a directory
    Exists,          // the name is taken (creating exclusively)
    Refused,         // access denied, or any failure without a kind of its own
    ReadOnlyMedium,  // the medium is write-protected, or mounted read-only
    Locked,          // another program holds the file locked or open without sharing
    NoSpace,         // the disk (or the user's quota) is full
    TooManyOpen,     // no file handle is free
    IoError,         // the device reports a failure
    NoDevice,        // the device does not exist
    NotReady,        // the drive is not ready (no disk, door open)
    WriteFault,      // the device reports a write fault
    UnknownMedia,    // the medium is of a type the device does not know
};

// The steps of the file layer, each a separate operation of FileSystem.
enum class FileStep {
    Look,     // the current directory, what stands at a path, link targets, write access
    List,     // reading a directory for a case-insensitive match
    Lock,     // claiming the existing file: opening it and testing for another program's lock
    Create,   // creating the temporary file
    Write,
    Flush,    // putting the temporary file's bytes on the disk
    Keep,     // giving the temporary file the old file's owner and attributes
    Close,
    Replace,  // putting the temporary file in the old file's place
    Remove,   // removing the temporary file after a failure
};

enum class FileKind { File, Directory, Link, Other };

// What stands at a path.
struct FileInfo {
    FileKind kind = FileKind::Other;
    // Nobody may write it (no write permission at all, or the read-only
    // attribute): the file layer refuses it whoever runs the program.
    bool readOnly = false;
    // What a replacement keeps, in the host's own terms (permission bits and
    // owner, or file attributes).
    std::uint32_t attributes = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// Where the contents went when a replace failed half-way and left nothing
// under the old file's name. Empty when that name still holds the old file.
struct ReplaceLeftover {
    std::string newAt;  // the new content, kept there: the temporary file stays
    std::string oldAt;  // the old content, under a name of its own
};

class FileSystem {
public:
    // An open file of the host.
    using Handle = std::intptr_t;
    static constexpr Handle kNoHandle = -1;

    virtual ~FileSystem() = default;

    virtual FileFault currentDirectory(std::string& path) = 0;
    // What stands at path, following a symbolic link or not.
    virtual FileFault inspect(const std::string& path, bool followLinks, FileInfo& info) = 0;
    // The path a symbolic link leads to, every link on the way resolved.
    virtual FileFault resolveLink(const std::string& path, std::string& target) = 0;
    // Whether this process may write the file.
    virtual FileFault checkWritable(const std::string& path) = 0;
    virtual FileFault list(const std::string& dir, std::vector<std::string>& names) = 0;
    // The same entries in the same order, each handed to `each` and not
    // kept: a look through a large directory without holding its listing.
    // By default through list().
    virtual FileFault eachEntry(const std::string& dir, const std::function<void(std::string_view)>& each) {
        std::vector<std::string> names;
        const FileFault fault = list(dir, names);
        for (const std::string& name : names) each(name);
        return fault;
    }
    // Opens the existing file and holds it until it is replaced (or closed,
    // when the replace is given up); Locked when another program holds a
    // lock on it.
    virtual FileFault claim(const std::string& path, Handle& held) = 0;
    // Creates a file that must not exist yet (Exists when it does). A file
    // that replaces another is created private until it is given the old
    // file's attributes; a new one gets the host's default permissions.
    virtual FileFault createExclusive(const std::string& path, bool replacing, Handle& file) = 0;
    // Writes some of the bytes; written says how many.
    virtual FileFault write(Handle file, const char* data, std::size_t size, std::size_t& written) = 0;
    virtual FileFault flush(Handle file) = 0;
    // Gives the file the owner and attributes of the old one, as far as the
    // host lets this process.
    virtual FileFault keepAttributes(Handle file, const FileInfo& old) = 0;
    virtual FileFault close(Handle file) = 0;
    // Puts the file at from in the place of to, in one step, and lets go of
    // the claim on the old file (kNoHandle: there is no old file). A host
    // that moves no file over an open one lets go of it just before the
    // move, any other just after; either way the claim is gone when this
    // returns, whether the move succeeded or not. A host whose replace can
    // fail half-way, with the old name empty, says in left where each
    // content is (the file layer then keeps the temporary file); any other
    // failure leaves the old file as it was.
    virtual FileFault replace(const std::string& from, const std::string& to, Handle claim, ReplaceLeftover& left) = 0;
    virtual FileFault remove(const std::string& path) = 0;
    // Hastens a directory's new entries to the disk.
    virtual FileFault flushDirectory(const std::string& dir) = 0;

    // The host's path syntax.
    virtual std::string join(const std::string& dir, const std::string& name) const = 0;
    // The directory part of a path, and the last part.
    virtual std::string parent(const std::string& path) const = 0;
    virtual std::string baseName(const std::string& path) const = 0;
};

}  // namespace meridox
