// The renderer alone, in this process: the bytes it writes for the opening
// screens and for a full repaint against a lower bound (the UTF-8 bytes of
// the cells that changed), and what one typed character costs at the end of
// a line. The same run of screens as the program, without a terminal.
#include "RendererFigures.h"

#include <cstdio>
#include <string>
#include <vector>

#include "lineinput/LineInput.h"
#include "console/TextConsole.h"
#include "console/Cp437.h"
#include "terminal/Renderer.h"
#include "posix/PosixFileHost.h"
#include "posix/PosixFileSystem.h"
#include "setup/RunSetup.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;

std::size_t cellBytes(const Cell& cell) { return cp437::utf8(cell.glyph).size(); }

// The UTF-8 bytes of the cells that differ; with no earlier frame, of all.
std::size_t lowerBound(const ScreenCells* before, const ScreenCells& after) {
    std::size_t total = 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            if (before == nullptr || !(before->at(r, c) == after.at(r, c))) total += cellBytes(after.at(r, c));
        }
    }
    return total;
}

struct Frame {
    ScreenCells cells;
    std::size_t bytes;
    std::size_t bound;
};

// A host that renders every frame and hands out scripted keys, one per wait;
// when the script is used up the run ends.
class MeasuringHost : public ConsoleHost {
public:
    explicit MeasuringHost(std::vector<std::string> keys) : keys_(std::move(keys)) {}

    void present(const ScreenCells& cells, const CursorView& cursor) override {
        const std::string out = renderer_.render(cells, cursor);
        frames_.push_back(Frame{cells, out.size(), lowerBound(frames_.empty() ? nullptr : &frames_.back().cells, cells)});
    }
    std::string pollKey() override { return {}; }
    std::string waitKey() override {
        if (next_ == keys_.size()) throw HostEnded{0};
        return keys_[next_++];
    }
    void bell() override {}
    void discardTypeAhead() override {}
    void pause(milliseconds) override {}
    bool stdioIsConsole() const override { return true; }

    const std::vector<Frame>& frames() const { return frames_; }

private:
    Renderer renderer_;
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    std::vector<Frame> frames_;
};

void row(const char* what, std::size_t bytes, std::size_t bound) {
    std::printf("  %-38s %7zu bytes   lower bound %7zu\n", what, bytes, bound);
}

}  // namespace

void rendererOpeningScreens() {
    std::printf("Lower bound: the UTF-8 bytes of every changed cell. A screen cleared in new colours\n"
                "is cheaper to clear and draw than cell by cell, so those frames come in below it.\n");
    std::printf("Renderer, opening screens (a frame per key wait):\n");
    MeasuringHost host({" ", " "});
    PosixFileSystem fileSystem;
    PosixFileHost files(fileSystem);  // the run ends at the menu: nothing is written
    runProgram(host, files);
    const char* names[] = {"splash (first frame, terminal unknown)", "title", "menu"};
    for (std::size_t i = 0; i < host.frames().size() && i < 3; ++i) {
        row(names[i], host.frames()[i].bytes, host.frames()[i].bound);
    }
    std::printf("Renderer, full repaint (after a resize or resume):\n");
    for (std::size_t i = 0; i < host.frames().size() && i < 3; ++i) {
        Renderer renderer;
        renderer.render(host.frames()[i].cells, CursorView{});
        renderer.forget();
        const std::string out = renderer.render(host.frames()[i].cells, CursorView{});
        row(names[i], out.size(), lowerBound(nullptr, host.frames()[i].cells));
    }
}

// Line input on row 10: each printable character typed at the end of the
// line should cost exactly its glyph, the cursor being in place already.
void rendererTyping() {
    std::printf("Line input, one character typed at the end of the line:\n");
    MeasuringHost host({"a", "b", std::string(1, static_cast<char>(130)), "Z", "\r"});
    TextConsole console(host);
    console.clearScreen();
    console.moveCursor(10, 1);
    try {
        LineInput(console).readLine("Name: ");
    } catch (const HostEnded&) {
    }
    const char* typed[] = {"a", "b", "\xc3\xa9 (code 130)", "Z"};
    // Frame 0 is the prompt's wait; frame i + 1 follows the i-th key.
    for (std::size_t i = 0; i < 4 && i + 1 < host.frames().size(); ++i) {
        const Frame& f = host.frames()[i + 1];
        char what[64];
        std::snprintf(what, sizeof what, "typed %s", typed[i]);
        row(what, f.bytes, f.bound);
    }
}

}  // namespace meridox
