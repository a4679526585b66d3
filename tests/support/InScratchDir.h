#pragma once
// A test fixture whose current directory is a fresh scratch directory for the
// length of the test; the previous one is restored afterwards. Its file host
// is this system's, as the program's entry makes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "windows/WindowsFileHost.h"
#include "windows/WindowsFileSystem.h"
#else
#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#endif
#include "support/ScratchDir.h"

namespace meridox::test {

#ifdef _WIN32
using SystemFileSystem = WindowsFileSystem;
using SystemFileHost = WindowsFileHost;
#else
using SystemFileSystem = PosixFileSystem;
using SystemFileHost = PosixFileHost;
#endif

class InScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        home = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::current_path(home, error);
        ASSERT_FALSE(error) << error.message();
    }

    ScratchDir dir;
    SystemFileSystem fileSystem;
    SystemFileHost files{fileSystem};

private:
    std::filesystem::path home;
};

}  // namespace meridox::test
