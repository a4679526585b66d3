// A scripted run as every host starts one: the display opened if there is
// one, the script's keys read in the run's character set, the screens drawn
// on the display or nowhere, and the run's status handed on.
#include "host/ScriptedRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "console/ExitStatus.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

// A script read whole in one go.
struct WholeScript : ScriptInput {
    explicit WholeScript(std::string bytes) : bytes(std::move(bytes)) {}
    std::string read(std::optional<std::chrono::milliseconds>) override {
        done = true;
        return std::exchange(bytes, {});
    }
    bool ended() const override { return done; }
    std::string bytes;
    bool done = false;
};

// A display that cannot be opened when told so, the way a host's fails.
struct Display {
    enum class Opens { Yes, NoConsole, OtherwiseFails };
    Display(Opens opens, int tag) : tag(tag) {
        if (opens == Opens::NoConsole) throw NoConsole("nothing to draw on");
        if (opens == Opens::OtherwiseFails) throw std::runtime_error("the display failed");
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    int tag;
};

TEST(ScriptedRun, NoConsoleMeansNoDisplayAndAnyOtherFailureGoesOn) {
    const std::optional<Display> opened = displayIfAny<Display>(Display::Opens::Yes, 7);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->tag, 7) << "made from the arguments given";
    EXPECT_FALSE(displayIfAny<Display>(Display::Opens::NoConsole, 7).has_value());
    EXPECT_THROW(displayIfAny<Display>(Display::Opens::OtherwiseFails, 7), std::runtime_error);
}

// The keys the run reads, what it draws and the status it returns.
struct Played {
    std::string keys;
    int status = -1;
};

Played play(const std::string& script, ConsoleHost* display, Charset charset) {
    WholeScript input(script);
    Played played;
    played.status = runScripted(input, display, charset, [&](ConsoleHost& console) {
        ScreenCells cells;
        cells.at(1, 1) = Cell{'M', 7};
        console.present(cells, CursorView{});
        try {
            for (;;) played.keys += console.waitKey();
        } catch (const InputEnded&) {
        }
        return kExitBreak;
    });
    return played;
}

TEST(ScriptedRun, TheScriptsKeysInItsCharsetDrawnOnTheDisplayOrNowhere) {
    const struct {
        const char* what;
        std::string script;
        Charset charset;
        std::string keys;
    } cases[] = {
        {"UTF-8", "a\xc3\xa9\n", Charset::Utf8, "a\x82\r"},
        {"code page 437", "a\x82\x94\n", Charset::Cp437, "a\x82\x94\r"},
    };
    for (const auto& c : cases) {
        test::ScriptedHost display;
        const Played drawn = play(c.script, &display, c.charset);
        EXPECT_EQ(drawn.keys, c.keys) << c.what;
        EXPECT_EQ(drawn.status, kExitBreak) << c.what << ": the run's own status";
        EXPECT_EQ(display.row(1)[0], 'M') << c.what << ": drawn on the display";

        const Played alone = play(c.script, nullptr, c.charset);
        EXPECT_EQ(alone.keys, c.keys) << c.what << ", no display";
        EXPECT_EQ(alone.status, kExitBreak) << c.what << ", no display";
    }
}

}  // namespace
}  // namespace meridox
