#include "windows/HandleScript.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

namespace meridox {
namespace {

TEST(HandleScriptTest, TheTimeGoneIsRightAcrossTheTickCountsWrap) {
    struct Case {
        DWORD start;
        DWORD now;
        DWORD limit;
        bool reached;
    };
    const Case cases[] = {
        {1000, 1000, 0, true},
        {1000, 1049, 50, false},
        {1000, 1050, 50, true},
        {0xFFFFFFF0, 0xFFFFFFFF, 50, false},
        {0xFFFFFFF0, 0x00000010, 50, false},  // 32 ms, the count wrapped between
        {0xFFFFFFF0, 0x00000022, 50, true},   // 50 ms
        {0xFFFFFFFF, 0x00000000, 1, true},
        {0x7FFFFFF0, 0x80000010, 50, false},
        {5, 0xFFFFFFFF, 0xFFFFFFFF, false},   // one short of the longest span
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.now << ", limit " << c.limit);
        EXPECT_EQ(ticksReached(c.start, c.now, c.limit), c.reached);
    }
}

// A pipe with nothing in it: a read that may wait gives up in time, empty
// and not ended; bytes written later are read; the writer's end ends it.
TEST(HandleScriptTest, APipeIsWaitedForWithinTheTimeAndReadWhenItHasBytes) {
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
    HandleScript script(reading);
    EXPECT_EQ(script.read(std::chrono::milliseconds(30)), "");
    EXPECT_FALSE(script.ended());
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(writing, "2\r", 2, &written, nullptr));
    EXPECT_EQ(script.read(std::chrono::milliseconds(30)), "2\r");
    CloseHandle(writing);
    EXPECT_EQ(script.read(std::chrono::milliseconds(30)), "");
    EXPECT_TRUE(script.ended());
    CloseHandle(reading);
}

}  // namespace
}  // namespace meridox
