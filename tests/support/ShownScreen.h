#pragma once
// What the terminal shows of a session's output, fed to libvterm in whole
// UTF-8 characters: the libvterm in use misreads a character whose bytes
// arrive in two writes after printable text, and reads from the terminal end
// at random places. A character cut at the end of the output so far is held
// back until its last byte has come.
#include <cstddef>

#include "support/PtySession.h"
#include "support/VtermScreen.h"

namespace meridox::test {

class ShownScreen {
public:
    explicit ShownScreen(const PtySession& session, int rows = 25, int cols = 80);

    // Feeds what the session has read since the last call.
    const VtermScreen& update();
    const VtermScreen& screen() const { return screen_; }
    // Takes in the output so far, then changes the size (as the terminal
    // does when the session is resized).
    void resize(int rows, int cols);

private:
    const PtySession& session_;
    VtermScreen screen_;
    std::size_t fed_ = 0;
};

// The length of the longest start of the bytes that does not end inside a
// UTF-8 character.
std::size_t wholeCharacters(std::string_view bytes);

}  // namespace meridox::test
