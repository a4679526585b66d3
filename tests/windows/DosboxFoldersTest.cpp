// Where DOSBox looks for its configuration on Windows: the current
// directory and %LOCALAPPDATA%, and the files found there.
#include "windows/WindowsDirectories.h"

#include <windows.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "WindowsFileScratch.h"
#include "dos/AsciiCase.h"

namespace meridox {
namespace {

using test::CurrentDirectoryKept;
using test::WindowsScratch;

// The folders are first checked by themselves and then handed to the search, once for each kind of
// DOSBox.
TEST(WindowsDosboxFolders, LocalAppDataAndTheCurrentDirectory) {
    WindowsScratch dir;
    ASSERT_FALSE(dir.path().empty());
    // Declared after the scratch directory, so it is destroyed before it. Windows does not remove
    // a directory that is still a process's current one.
    CurrentDirectoryKept cwd;
    // A parent stands before its child, so each directory is made inside one that exists.
    for (const char* sub : {"Local", "Local\\DOSBox", "bbs"}) dir.makeDirectory(sub);
    dir.write("Local\\DOSBox\\dosbox-0.74-3.conf", "[autoexec]\r\n");
    dir.write("Local\\DOSBox\\dosbox-staging.conf", "[autoexec]\r\n");
    dir.write("bbs\\dosbox.conf", "[autoexec]\r\n");
    ASSERT_TRUE(CurrentDirectoryKept::change(dir / "bbs"));
    // Copied before the variable changes. An unset variable is kept as an empty string, and
    // setting that later removes the variable again.
    const std::wstring saved = _wgetenv(L"LOCALAPPDATA") != nullptr ? _wgetenv(L"LOCALAPPDATA") : L"";
    ASSERT_EQ(_wputenv_s(L"LOCALAPPDATA", dir.wide("Local").c_str()), 0);
    WindowsDirectories directories;
    const DosboxFolders folders = directories.dosboxFolders();
    // Put back before the first check, so that a failed assertion cannot leave the changed value
    // to other tests.
    _wputenv_s(L"LOCALAPPDATA", saved.c_str());
    EXPECT_TRUE(folders.windows);
    // Windows paths ignore case, so both sides are raised to capitals first.
    EXPECT_EQ(upperAscii(folders.current), upperAscii(dir / "bbs"));
    ASSERT_TRUE(folders.localAppData.has_value());
    EXPECT_EQ(upperAscii(*folders.localAppData), upperAscii(dir / "Local"));

    // Staging reads both files, and the order counts: its own folder first, the current directory
    // second.
    const DosboxSearch staging = searchDosboxConfigs(DosboxKind::Staging, folders, directories);
    ASSERT_EQ(staging.read.size(), 2u);
    EXPECT_EQ(upperAscii(staging.read[0]), upperAscii(dir / "Local\\DOSBox\\dosbox-staging.conf"));
    EXPECT_EQ(upperAscii(staging.read[1]), upperAscii(dir / "bbs\\dosbox.conf"));
    const DosboxSearch old = searchDosboxConfigs(DosboxKind::Dosbox074, folders, directories);
    ASSERT_EQ(old.read.size(), 1u);
    EXPECT_EQ(upperAscii(old.read[0]), upperAscii(dir / "bbs\\dosbox.conf")) << "the local file alone";
}

}  // namespace
}  // namespace meridox
