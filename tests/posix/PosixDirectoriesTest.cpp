// What the drive table reads of the host's directories on POSIX: a
// directory's names in the order DOSBox reads them (readdir's), and a part
// of a disk image with the image's size.
#include "posix/PosixDirectories.h"

#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace meridox {
namespace {

using test::ScratchDir;

std::vector<std::string> readdirOrder(const std::string& path) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(path.c_str());
    if (stream == nullptr) return names;
    while (const dirent* entry = ::readdir(stream)) names.emplace_back(entry->d_name);
    ::closedir(stream);
    return names;
}

// More names than one read of the kernel's entries holds, so that the
// listing is taken in several parts.
TEST(PosixDirectories, ADirectoryIsListedWholeInReaddirsOrder) {
    ScratchDir dir;
    for (int i = 0; i < 300; ++i) ScratchDir::write(dir / ("Long File Name " + std::to_string(i) + ".txt"), "x");
    ASSERT_EQ(::mkdir((dir / "Sub Dir").c_str(), 0755), 0);
    PosixDirectories directories;
    const auto listed = directories.listDirectory(dir.path());
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 303u) << "the files, the folder, . and ..";
    EXPECT_EQ(*listed, readdirOrder(dir.path()));
}

TEST(PosixDirectories, WhatIsNoDirectoryHasNoListing) {
    ScratchDir dir;
    ScratchDir::write(dir / "file.txt", "x");
    PosixDirectories directories;
    EXPECT_FALSE(directories.listDirectory(dir / "missing"));
    EXPECT_FALSE(directories.listDirectory(dir / "file.txt"));
}

// The bytes as they are, the part asked for (less at the end, none past
// it), and the image's own size.
TEST(PosixDirectories, APartOfADiskImageIsReadByteForByte) {
    ScratchDir dir;
    std::string image(3 * 512 + 100, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(0xFF - i % 256);
    ScratchDir::write(dir / "hdd.img", image);
    PosixDirectories directories;
    struct Case {
        std::uint64_t offset;
        std::size_t count;
    };
    for (const Case c : {Case{0, 512}, Case{1024, 512}, Case{1536, 512}, Case{4096, 512}}) {
        const auto got = directories.readBytes(dir / "hdd.img", c.offset, c.count);
        ASSERT_TRUE(got) << c.offset;
        EXPECT_EQ(got->size, image.size()) << c.offset;
        EXPECT_EQ(got->bytes, c.offset < image.size() ? image.substr(c.offset, c.count) : "") << c.offset;
    }
    EXPECT_FALSE(directories.readBytes(dir / "none.img", 0, 512));
}

}  // namespace
}  // namespace meridox
