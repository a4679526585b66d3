/*
 * Keeps a run's files in a unique temporary directory with two levels: the program's own directory
 * "run", and the base around it for files that must not show up in names(). Names are joined to
 * one of the two paths as they stand, and the destructor removes the base with both.
 */
#include "support/RunDirectory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/FileBytes.h"

namespace meridox::test {

namespace fs = std::filesystem;

RunDirectory::RunDirectory(std::string_view tag) {
    std::string pattern = (fs::temp_directory_path() / ("meridox-" + std::string(tag) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so the pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    base_ = pattern;
    run_ = base_ + "/run";
    fs::create_directory(run_);
}

RunDirectory::~RunDirectory() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
}

std::string RunDirectory::beside(std::string_view name) const { return base_ + "/" + std::string(name); }

std::vector<std::string> RunDirectory::names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(run_)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

std::string RunDirectory::read(std::string_view name) const { return readBytes(at(name)); }

std::string RunDirectory::readBeside(std::string_view name) const { return readBytes(beside(name)); }

bool RunDirectory::isDirectory(std::string_view name) const { return fs::is_directory(at(name)); }

mode_t RunDirectory::mode(std::string_view name) const {
    struct stat info {};
    // The mask drops the file type, so 0100644 gives 0644; a failed stat gives 0.
    return ::stat(at(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void RunDirectory::write(std::string_view name, std::string_view bytes, mode_t mode) const {
    {
        std::ofstream out(at(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + at(name));
    }
    // Set explicitly because the umask limits the mode at creation, and last so that a read-only
    // mode such as 0444 does not hinder the writing.
    if (::chmod(at(name).c_str(), mode) != 0) throw std::runtime_error("cannot chmod " + at(name));
}

void RunDirectory::makeDirectory(std::string_view name) const { fs::create_directory(at(name)); }

}  // namespace meridox::test
