// Bytes on the wire: what the renderer writes for the opening screens and
// for a full repaint, against a lower bound (the UTF-8 bytes of the cells
// that changed); what one typed character costs at the end of a line; and
// the real program in a pseudo-terminal: the bytes it writes and the CPU it
// uses while it waits for a key.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/LineInput.h"
#include "console/TextConsole.h"
#include "platform/Cp437.h"
#include "platform/Renderer.h"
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

void openingScreens() {
    std::printf("Lower bound: the UTF-8 bytes of every changed cell. A screen cleared in new colours\n"
                "is cheaper to clear and draw than cell by cell, so those frames come in below it.\n");
    std::printf("Renderer, opening screens (a frame per key wait):\n");
    MeasuringHost host({" ", " "});
    runProgram(host);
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
void typing() {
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

// ---- The real program -------------------------------------------------------

struct Child {
    int master = -1;
    pid_t pid = -1;
};

Child start() {
    Child child;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid == 0) {
        execl(MERIDOX_BINARY, MERIDOX_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Output bytes until none has come for `quiet`.
std::size_t drain(const Child& child, milliseconds quiet) {
    std::size_t total = 0;
    char buf[8192];
    pollfd pfd{child.master, POLLIN, 0};
    while (poll(&pfd, 1, static_cast<int>(quiet.count())) > 0) {
        const ssize_t n = read(child.master, buf, sizeof buf);
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

// User and system CPU time of a process so far, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return utime + stime;
}

void realProgram() {
    std::printf("The program in an 80x25 pseudo-terminal:\n");
    const Child child = start();
    const std::size_t splash = drain(child, milliseconds{300});
    std::printf("  %-38s %7zu bytes\n", "written up to the splash's key wait", splash);
    const long before = cpuTicks(child.pid);
    std::this_thread::sleep_for(milliseconds{2000});
    const long used = cpuTicks(child.pid) - before;
    std::printf("  %-38s %7ld ticks of %ld per second\n", "CPU while waiting 2 s for a key", used,
                sysconf(_SC_CLK_TCK));
    if (write(child.master, " ", 1) != 1) return;
    std::printf("  %-38s %7zu bytes\n", "splash to title", drain(child, milliseconds{300}));
    kill(child.pid, SIGTERM);
    std::printf("  %-38s %7zu bytes\n", "hand-back after SIGTERM", drain(child, milliseconds{300}));
    int status = 0;
    waitpid(child.pid, &status, 0);
    std::printf("  %-38s %7d\n", "exit status", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    close(child.master);
}

}  // namespace
}  // namespace meridox

int main() {
    meridox::openingScreens();
    meridox::typing();
    meridox::realProgram();
    return 0;
}
