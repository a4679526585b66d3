/*
 * Checks how file attributes are set through an open handle, and what path Windows reports for
 * one. The two ways of setting them stand in one table behind the same signature, so each
 * attribute test runs the same steps on both and expects the same outcome. On success the
 * attributes change and the last write time stays; on failure the result is FALSE with the error
 * in GetLastError. The success test closes its handle before it reads the file back by path.
 */
#include "windows/VistaCalls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "WindowsFileScratch.h"

namespace meridox::test {
namespace {

struct Way {
    const char* name;
    BOOL (*set)(HANDLE, const FILE_BASIC_INFO&);
};

// Both ways: the call found in kernel32 (Vista on), and ntdll's, which the
// program takes on Windows XP.
const Way kWays[] = {
    {"SetFileInformationByHandle", setBasicInfo},
    {"NtSetInformationFile", setBasicInfoThroughNtdll},
};

// The data starts zeroed, so a failed query gives time 0, which does not match the time written,
// and the test fails instead of passing by chance.
FILETIME lastWrite(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

TEST(VistaCallsTest, AFilesAttributesAreSetThroughItsHandleAndTimesOf0Kept) {
    WindowsScratch dir;
    ASSERT_FALSE(dir.path().empty()) << "no scratch directory";
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        dir.write("FILE.TXT", "x");
        const std::wstring path = dir.wide("FILE.TXT");
        const FILETIME written = {0x12345678, 0x01D00000};  // in 2014
        {
            // The right to write attributes is enough for both SetFileTime and the call under
            // test.
            HeldHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
            ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
            // Zeroing matters: the four times in this structure are then 0, which leaves them
            // unchanged.
            FILE_BASIC_INFO info{};
            info.FileAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
            EXPECT_TRUE(way.set(file.get(), info)) << GetLastError();
        }
        EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
        const FILETIME after = lastWrite(path);
        EXPECT_EQ(CompareFileTime(&written, &after), 0);
        // The second way uses the same name, so the hidden system file is made plain and deleted
        // first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    }
}

// A handle that is no longer open: the failure comes back as FALSE and the
// Windows error, from ntdll's status too.
TEST(VistaCallsTest, AFailureIsFalseWithTheWindowsError) {
    HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(closed, nullptr);
    CloseHandle(closed);
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        FILE_BASIC_INFO info{};
        info.FileAttributes = FILE_ATTRIBUTE_HIDDEN;
        // Cleared so that the code read below must come from this call.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(way.set(closed, info));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST(VistaCallsTest, TheFinalPathOfAnOpenFileEndsInItsName) {
    WindowsScratch dir;
    ASSERT_FALSE(dir.path().empty()) << "no scratch directory";
    dir.write("FINAL.TXT", "x");
    HeldHandle file(CreateFileW(dir.wide("FINAL.TXT").c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length = finalPathName(file.get(), buffer, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ASSERT_GT(length, 0u) << GetLastError();
    // With too small a buffer the call returns the size it needs, so only a smaller length means
    // that the buffer was filled.
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH * 2));
    // The full path begins with a prefix and the scratch directory's place, so only its end is
    // fixed.
    EXPECT_TRUE(std::wstring(buffer, length).ends_with(L"\\FINAL.TXT"));
}

}  // namespace
}  // namespace meridox::test
