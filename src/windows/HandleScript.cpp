#include "windows/HandleScript.h"

#include <algorithm>

namespace meridox {
namespace {

constexpr DWORD kPipeLook = 5;  // milliseconds between looks at a pipe

}  // namespace

// Whether a pipe has bytes (or has ended) within the time.
bool HandleScript::waitForBytes(std::optional<std::chrono::milliseconds> within) {
    const DWORD start = GetTickCount();
    const DWORD limit = within ? static_cast<DWORD>(std::clamp<long long>(within->count(), 0, MAXDWORD)) : 0;
    for (;;) {
        DWORD waiting = 0;
        if (!PeekNamedPipe(handle_, nullptr, 0, nullptr, &waiting, nullptr)) return true;  // ended: read says so
        if (waiting > 0) return true;
        if (within && ticksReached(start, GetTickCount(), limit)) return false;
        Sleep(kPipeLook);
    }
}

std::string HandleScript::read(std::optional<std::chrono::milliseconds> within) {
    if (ended_) return {};
    if (pipe_ && !waitForBytes(within)) return {};
    char buffer[4096];
    DWORD got = 0;
    if (ReadFile(handle_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        return std::string(buffer, got);
    }
    ended_ = true;  // the end of the file, a pipe whose writer is gone, or a read that fails
    return {};
}

}  // namespace meridox
