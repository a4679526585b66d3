#pragma once
// A key script read from a handle (standard input redirected from a file or
// a pipe). A pipe is looked at with PeekNamedPipe, so that a wait can end in
// time; a file is read as it is.
#include <windows.h>

#include "host/ScriptedConsole.h"

namespace meridox {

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
