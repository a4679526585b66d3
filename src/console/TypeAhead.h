#pragma once
// The keys a console host has read and the run has not taken yet, in the
// order typed, up to a limit beyond which the host leaves typed input unread
// where it waits (the terminal's or the console's own buffer).
#include <cstddef>
#include <deque>
#include <string>

#include "console/ConsoleHost.h"
#include "console/ExitStatus.h"
#include "console/KeyCodes.h"

namespace meridox {

class TypeAhead {
public:
    static constexpr std::size_t kLimit = 1024;

    // Whether the host should read more input now. A read may go past the
    // limit by what one read brought; nothing typed is dropped for it.
    bool hasRoom() const { return keys_.size() < kLimit; }
    bool empty() const { return keys_.empty(); }

    // A key read. While keys are held back (the screen cannot be shown),
    // Ctrl+C ends the run at once: there is nothing to report and no key to
    // wait for.
    void add(std::string key, bool heldBack) {
        if (heldBack && key == std::string(1, keys::kCtrlC)) throw HostEnded{kExitBreak};
        keys_.push_back(std::move(key));
    }
    // The oldest key; "" when there is none.
    std::string take() {
        if (keys_.empty()) return {};
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }
    void clear() { keys_.clear(); }

private:
    std::deque<std::string> keys_;
};

}  // namespace meridox
