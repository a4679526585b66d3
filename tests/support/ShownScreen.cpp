/*
 * Passes a session's growing output on to a terminal emulator, each byte once. fed_ is how much
 * has been passed on; update moves it forward, but only to the end of a whole character.
 */
#include "support/ShownScreen.h"

namespace meridox::test {

std::size_t wholeCharacters(std::string_view bytes) {
    const std::size_t size = bytes.size();
    // For output ending in E2 94, the second step back finds E2, which needs 3 bytes but has 2, so
    // both are held back.
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
        const auto b = static_cast<unsigned char>(bytes[size - back]);
        if ((b & 0xc0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t need = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
        return need > back ? size - back : size;
    }
    return size;
}

ShownScreen::ShownScreen(const PtySession& session, int rows, int cols) : session_(session), screen_(rows, cols) {}

const VtermScreen& ShownScreen::update() {
    const std::string& out = session_.output();
    if (out.size() < fed_) fed_ = 0;  // the session's record was cleared
    const std::size_t upTo = wholeCharacters(out);
    if (upTo > fed_) {
        screen_.feed(std::string_view(out).substr(fed_, upTo - fed_));
        fed_ = upTo;
    }
    return screen_;
}

void ShownScreen::resize(int rows, int cols) {
    // Output already received was written for the old size, so it is fed before the change.
    update();
    screen_.resize(rows, cols);
}

}  // namespace meridox::test
