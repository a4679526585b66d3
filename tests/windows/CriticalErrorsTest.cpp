// The program's error mode: critical errors (no disk in the drive) fail the
// call quietly, whatever else was set before.
#include "windows/CriticalErrors.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace meridox {
namespace {

using ErrorModeReader = UINT(WINAPI*)();

// GetErrorMode, looked up where it is (Windows Vista on), so that the tests
// import no more than the program does.
ErrorModeReader errorModeReader() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<ErrorModeReader>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetErrorMode")));
}

TEST(CriticalErrorsTest, CriticalErrorsFailQuietlyAndTheFlagsSetBeforeStay) {
    const ErrorModeReader errorMode = errorModeReader();
    if (errorMode == nullptr) GTEST_SKIP() << "no GetErrorMode on this Windows";
    const UINT saved = errorMode();
    const UINT before[] = {0, SEM_NOGPFAULTERRORBOX, SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX,
                           SEM_FAILCRITICALERRORS};
    for (const UINT flags : before) {
        SCOPED_TRACE(flags);
        SetErrorMode(flags);
        ASSERT_EQ(errorMode(), flags);
        failCriticalErrorsQuietly();
        EXPECT_EQ(errorMode(), flags | SEM_FAILCRITICALERRORS);
    }
    SetErrorMode(saved);
}

}  // namespace
}  // namespace meridox
