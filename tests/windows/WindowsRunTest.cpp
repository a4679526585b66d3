// A whole typical run of the program on Windows: its keys typed into this
// test's console, the batch file written on drive D: (which the test run
// links to a directory of the build tree) through the real file host.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "setup/RunSetup.h"
#include "support/TypicalRun.h"
#include "support/WorkedExamples.h"
#include "ConsoleTyping.h"
#include "windows/WindowsConsole.h"
#include "windows/WindowsFileHost.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

std::string readFile(const wchar_t* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WindowsRun, TheTypicalRunWritesItsSixtyNineBytesOnDriveD) {
    if (GetDriveTypeW(L"D:\\") == DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "no drive D: (make test-windows links one)";
    DeleteFileW(L"D:\\WINRUN.BAT");
    // Every key of the run typed ahead: a key for each of the opening
    // screens, the answers with D:\WINRUN as the batch name (D:\DOORX is the
    // typed run's, which may run beside this), a key for each of the closing
    // screens.
    std::string keys = "  ";
    for (std::string_view line : test::typical::kLines) {
        keys += line == test::typical::kBatchName ? std::string("D:\\WINRUN") : std::string(line);
        keys += '\r';
    }
    keys += "kkk";
    test::flushInput();  // nothing of an earlier test waits
    test::typeText(keys);
    WindowsFileSystem fileSystem;
    WindowsFileHost files(fileSystem);
    WindowsConsole console;
    EXPECT_EQ(runProgram(console, files), 0);
    EXPECT_EQ(readFile(L"D:\\WINRUN.BAT"), test::kExampleTwoFile);
    EXPECT_EQ(readFile(L"D:\\WINRUN.BAT").size(), 69u);
    EXPECT_EQ(console.pollKey(), "") << "every key typed was taken";
    DeleteFileW(L"D:\\WINRUN.BAT");
}

}  // namespace
}  // namespace meridox
