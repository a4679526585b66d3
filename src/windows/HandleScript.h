#pragma once
// A key script read from a handle (standard input redirected from a file or
// a pipe). A pipe is looked at with PeekNamedPipe, so that a wait can end in
// time; a file is read as it is.
#include <windows.h>

#include "host/ScriptedConsole.h"

namespace meridox {

// Whether limit milliseconds have gone from the tick count start to the
// tick count now. GetTickCount, which Windows XP has too, counts the
// milliseconds since the system started in 32 bits, which wrap after 49.7
// days: the difference of two counts, taken in 32 bits, is right across
// the wrap.
inline bool ticksReached(DWORD start, DWORD now, DWORD limit) { return static_cast<DWORD>(now - start) >= limit; }

class HandleScript : public ScriptInput {
public:
    explicit HandleScript(HANDLE handle) : handle_(handle), pipe_(GetFileType(handle) == FILE_TYPE_PIPE) {}
    std::string read(std::optional<std::chrono::milliseconds> within) override;
    bool ended() const override { return ended_; }

private:
    bool waitForBytes(std::optional<std::chrono::milliseconds> within);

    HANDLE handle_;
    bool pipe_;
    bool ended_ = false;
};

}  // namespace meridox
