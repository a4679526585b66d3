#pragma once
// A key script read from a descriptor (standard input from a file or a
// pipe), waiting in poll(2).
#include "host/ScriptedConsole.h"

namespace meridox {

class FdScript : public ScriptInput {
public:
    explicit FdScript(int fd) : fd_(fd) {}
    std::string read(std::optional<std::chrono::milliseconds> within) override;
    bool ended() const override { return ended_; }

private:
    int fd_;
    bool ended_ = false;
};

}  // namespace meridox
