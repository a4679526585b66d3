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
#include "windows/WindowsConsole.h"
#include "windows/WindowsFileHost.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

void typeText(const std::string& text) {
    const HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    for (char c : text) {
        INPUT_RECORD records[2]{};
        for (int i = 0; i < 2; ++i) {
            records[i].EventType = KEY_EVENT;
            KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
            key.bKeyDown = i == 0;
            key.wRepeatCount = 1;
            // Letters and digits have their keys; other characters come as
            // the character alone, as the console gives them.
            key.wVirtualKeyCode = c == '\r'                ? VK_RETURN
                                  : c >= 'a' && c <= 'z'  ? static_cast<WORD>(c - 'a' + 'A')
                                  : (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '
                                      ? static_cast<WORD>(c)
                                      : 0;
            key.uChar.UnicodeChar = static_cast<wchar_t>(static_cast<unsigned char>(c));
        }
        DWORD written = 0;
        WriteConsoleInputW(in, records, 2, &written);
    }
    CloseHandle(in);
}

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
    {
        WindowsConsole flush;  // nothing of an earlier test waits
        flush.discardTypeAhead();
    }
    typeText(keys);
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
