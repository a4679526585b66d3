#pragma once
// The file layer's FileSystem through POSIX calls. Each errno becomes the
// kind of failure the file layer knows (posixFault).
#include "dos/FileSystem.h"

namespace meridox {

// The kind of failure an errno reports.
FileFault posixFault(int error);

class PosixFileSystem : public FileSystem {
public:
    FileFault currentDirectory(std::string& path) override;
    FileFault inspect(const std::string& path, bool followLinks, FileInfo& info) override;
    FileFault resolveLink(const std::string& path, std::string& target) override;
    FileFault checkWritable(const std::string& path) override;
    FileFault list(const std::string& dir, std::vector<std::string>& names) override;
    FileFault eachEntry(const std::string& dir, const std::function<void(std::string_view)>& each) override;
    FileFault claim(const std::string& path, Handle& held) override;
    FileFault createExclusive(const std::string& path, bool replacing, Handle& file) override;
    FileFault write(Handle file, const char* data, std::size_t size, std::size_t& written) override;
    FileFault flush(Handle file) override;
    // The owner and group where this process may give them (root may; as
    // another user the file stays the writer's), then the permission bits.
    FileFault keepAttributes(Handle file, const FileInfo& old) override;
    FileFault close(Handle file) override;
    // rename(2), then the claim closed: the lock on the old file is held
    // until the new one stands in its place.
    FileFault replace(const std::string& from, const std::string& to, Handle claim, ReplaceLeftover& left) override;
    FileFault remove(const std::string& path) override;
    FileFault flushDirectory(const std::string& dir) override;

    std::string join(const std::string& dir, const std::string& name) const override;
    std::string parent(const std::string& path) const override;
    std::string baseName(const std::string& path) const override;
};

}  // namespace meridox
