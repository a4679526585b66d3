#pragma once
// A test fixture whose current directory is a fresh scratch directory for the
// length of the test; the previous one is restored afterwards. Its file host
// is this system's, as the program's entry makes it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#include "support/ScratchDir.h"

namespace meridox::test {

class InScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_NE(::getcwd(home.data(), home.size()), nullptr);
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(::chdir(home.c_str()), 0); }

    ScratchDir dir;
    PosixFileSystem fileSystem;
    PosixFileHost files{fileSystem};

private:
    std::string home = std::string(4096, '\0');
};

}  // namespace meridox::test
