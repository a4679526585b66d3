#pragma once
// A fresh directory under the system's temporary directory for one test,
// removed with everything in it afterwards, and small file helpers.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace meridox::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end.
class ScratchDir {
public:
    ScratchDir() {
        // Eight bytes after the slash, so that the directory has a valid DOS name.
        std::string pattern = "/tmp/mdXXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        if (!path_.empty()) removeTree(path_);
    }

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Entry names, sorted, without "." and "..".
    static std::vector<std::string> entries(const std::string& dir) {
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
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        ::chmod(file.c_str(), mode);
    }
    static mode_t mode(const std::string& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

private:
    static void removeTree(const std::string& dir) {
        for (const auto& name : entries(dir)) {
            const std::string path = dir + "/" + name;
            struct stat info {};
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
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace meridox::test
