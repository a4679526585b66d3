#pragma once
// A fresh directory under the system's temporary directory for one test,
// removed with everything in it afterwards, and small file helpers (a
// file's bytes read and written by support/FileBytes.h, as everywhere in
// the tests). Its name is a valid DOS name (eight characters), and so is
// the temporary directory's path on POSIX (/tmp).
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "support/FileBytes.h"

namespace meridox::test {

class ScratchDir {
public:
    ScratchDir() {
        namespace fs = std::filesystem;
#ifdef _WIN32
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
#else
        const fs::path base = "/tmp";
#endif
        std::mt19937 random(std::random_device{}());
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string name = "md";
            for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
            std::error_code made;
            if (fs::create_directory(base / name, made)) path_ = (base / name).string();
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        if (path_.empty()) return;
        std::error_code ignored;
        // Read-only files and directories inside are made writable first.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Entry names, sorted, without "." and "..".
    static std::vector<std::string> entries(const std::string& dir) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> entries() const { return entries(path_); }

    static std::string read(const std::string& file) { return readBytes(file); }
    // On Windows a mode without write permission makes the file read-only.
    static void write(const std::string& file, const std::string& bytes, unsigned mode = 0644) {
        writeBytes(file, bytes);
        std::error_code ignored;
        std::filesystem::permissions(file, static_cast<std::filesystem::perms>(mode), ignored);
    }
    static unsigned mode(const std::string& file) {
        std::error_code error;
        const auto status = std::filesystem::status(file, error);
        return error ? 0 : static_cast<unsigned>(status.permissions()) & 07777;
    }

private:
    std::string path_;
};

// The DOS name of a host path: its slashes as backslashes.
inline std::string dosNameOf(const std::string& hostPath) {
    std::string name = hostPath;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace meridox::test
