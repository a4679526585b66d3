// Where DOSBox looks for its configuration on this host: the current
// directory and the home and XDG folders of the environment, and the files
// found there on the disk.
#include "posix/PosixDirectories.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/ScratchDir.h"

namespace meridox {
namespace {

using test::ScratchDir;

// An environment variable set, or unset, for one test.
class VariableKept {
public:
    // The old value is copied into a string before the change, because setenv or unsetenv may
    // invalidate the pointer getenv returned. Only the pointer to the name is kept, so the name
    // must outlive this object; string literals do.
    VariableKept(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~VariableKept() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    VariableKept(const VariableKept&) = delete;
    VariableKept& operator=(const VariableKept&) = delete;

private:
    const char* name_;
    // Empty means the variable was unset before, which the destructor restores as unset rather
    // than as an empty string.
    std::optional<std::string> old_;
};

TEST(PosixDosboxFolders, TheEnvironmentsFoldersAndTheFilesInThem) {
    ScratchDir dir;
    // getcwd reports a path with its links resolved, so the root must be resolved too or the
    // comparison with folders.current could fail.
    const std::string root = std::filesystem::canonical(dir.path()).string();
    std::filesystem::create_directories(root + "/xdg/dosbox");
    std::filesystem::create_directories(root + "/bbs");
    std::ofstream(root + "/xdg/dosbox/dosbox-staging.conf") << "[autoexec]\n";
    std::ofstream(root + "/bbs/dosbox.conf") << "[autoexec]\n";
    std::string here(4096, '\0');
    ASSERT_NE(::getcwd(here.data(), here.size()), nullptr);
    ASSERT_EQ(::chdir((root + "/bbs").c_str()), 0);
    PosixDirectories directories;
    DosboxFolders folders;
    {
        // The block ends the three overrides as soon as the folders are taken, so a failing check
        // further down can't leave them in the environment.
        const VariableKept home("HOME", (root + "/home").c_str());
        const VariableKept config("XDG_CONFIG_HOME", (root + "/xdg").c_str());
        const VariableKept data("XDG_DATA_HOME", "");
        folders = directories.dosboxFolders();
    }
    const DosboxSearch staging = searchDosboxConfigs(DosboxKind::Staging, folders, directories);
    // The working directory belongs to the whole process, so it is put back before the checks.
    // c_str() ends at the first NUL of the 4096-byte buffer.
    ASSERT_EQ(::chdir(here.c_str()), 0);
    EXPECT_FALSE(folders.windows);
    EXPECT_EQ(folders.current, root + "/bbs");
    EXPECT_EQ(folders.home, root + "/home");
    EXPECT_EQ(folders.xdgConfigHome, root + "/xdg");
    EXPECT_EQ(folders.xdgDataHome, std::nullopt) << "set but empty is unset";
    EXPECT_EQ(staging.read,
              (std::vector<std::string>{root + "/xdg/dosbox/dosbox-staging.conf", root + "/bbs/dosbox.conf"}));
}

}  // namespace
}  // namespace meridox
