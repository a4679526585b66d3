// The POSIX file system's directory reading on this machine, in a scratch
// directory: every entry once, however many buffers of the kernel's it takes.
#include "posix/PosixFileSystem.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchDir.h"

namespace meridox {
namespace {

using test::ScratchDir;

// Names of every length from 1 to 200 bytes, with case twins among them:
// far more than one read of the directory holds.
std::vector<std::string> manyNames() {
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= 200; ++length) {
        names.push_back(std::string(length, static_cast<char>('a' + length % 26)) + std::to_string(length));
    }
    names.push_back("Doors");
    names.push_back("DOORS");
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PosixFileSystemTest, EveryEntryIsReadOnceAndListSaysTheSameInTheSameOrder) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::vector<std::string> expected = manyNames();
    for (const std::string& name : expected) std::ofstream(dir.path() + "/" + name).put('x');
    expected.push_back(".");
    expected.push_back("..");

    PosixFileSystem files;
    std::vector<std::string> seen;
    ASSERT_EQ(files.eachEntry(dir.path(), [&seen](std::string_view name) { seen.emplace_back(name); }),
              FileFault::None);
    EXPECT_EQ(sorted(seen), sorted(expected));

    std::vector<std::string> listed;
    ASSERT_EQ(files.list(dir.path(), listed), FileFault::None);
    EXPECT_EQ(listed, seen);
}

TEST(PosixFileSystemTest, WhatIsNoDirectoryIsTheFaultItIs) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::ofstream(dir.path() + "/FILE").put('x');
    const struct {
        std::string below;
        FileFault fault;
    } cases[] = {
        {"/MISSING", FileFault::Missing},
        {"/FILE", FileFault::NotADirectory},
        {"/MISSING/DEEPER", FileFault::Missing},
    };
    PosixFileSystem files;
    for (const auto& c : cases) {
        int calls = 0;
        EXPECT_EQ(files.eachEntry(dir.path() + c.below, [&calls](std::string_view) { ++calls; }), c.fault) << c.below;
        EXPECT_EQ(calls, 0) << c.below;
    }
}

}  // namespace
}  // namespace meridox
