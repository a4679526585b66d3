#pragma once
// The console host for a VT terminal, over whatever carries its bytes (a
// TerminalLink): the 80 x 25 screen shown through the renderer, the keys
// decoded from what the terminal sends, and the terminal given back as it
// was on every way out.
//
// The first frame carries the keyboard query; its answers are taken from
// among the keys wherever they fall, and what suits the terminal is pushed
// (and popped again on the way out). Answers still due when the terminal
// is given back are waited for a while and dropped, so that none of them
// reaches the shell as typed text; a terminal that has not answered a few
// seconds after the query is taken not to know it. A lone Esc is Esc once the decoder's
// wait is over. Keys wait in the type-ahead up to its limit; beyond it the
// terminal's bytes stay unread. A resize repaints the whole screen; a
// terminal smaller than 80 x 25 shows a notice instead and keys wait
// meanwhile. A suspend gives the terminal back and a resume takes it again
// and repaints. An end asked by the host, or a terminal that is gone (found
// by a read, or by a resume that cannot take it again), ends the wait with
// HostEnded and the status the host gives.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/CodePage.h"
#include "console/ConsoleHost.h"
#include "console/Cp437.h"
#include "console/TypeAhead.h"
#include "keys/KeyDecoder.h"
#include "terminal/KeyboardModes.h"
#include "terminal/Renderer.h"
#include "terminal/TerminalLink.h"

namespace meridox {

class VtConsole : public ConsoleHost {
public:
    // How long giving the terminal back waits at most for the answers still
    // due (the last of them, DA1, closes them): a slow link's round trip.
    static constexpr std::chrono::milliseconds kAnswersDue{1000};
    // How long after the query the answers are awaited at all: a terminal
    // that has not answered DA1 by then does not know it, and its Esc is
    // then Esc after the plain wait and the way out waits for nothing.
    static constexpr std::chrono::milliseconds kAnswersAwaited{3000};

    // The link stays the caller's and must outlive the console. The
    // character set is the terminal's: what its cells are sent as and what
    // its typed bytes 128-255 are; `erase` how it erases cells.
    // Typed characters are given their codes in `codePage`; the screen is
    // drawn in code page 437 glyphs whatever it is.
    explicit VtConsole(TerminalLink& link, Charset charset = Charset::Utf8, Erase erase = Erase::InColour,
                       CodePage codePage = CodePage());
    ~VtConsole() override;
    VtConsole(const VtConsole&) = delete;
    VtConsole& operator=(const VtConsole&) = delete;

    void present(const ScreenCells& cells, const CursorView& cursor) override;
    std::string pollKey() override;
    std::string waitKey() override;
    void bell() override;
    void discardTypeAhead() override;
    void pause(std::chrono::milliseconds length) override;
    bool stdioIsConsole() const override { return link_.stdioIsConsole(); }
    // The characters typed that the code page of the answers has no form for
    // (refused with the bell), since the last call.
    std::vector<std::string> refusedCharacters() { return decoder_.takeUnmapped(); }

private:
    void serviceEvents(bool mayEnd);
    void suspend();
    bool resume();
    void updateSize();
    void repaint();
    void waitForInput(std::optional<std::chrono::milliseconds> limit);
    void takeEarlyInput();
    void readAvailable();
    bool takeRead(const LinkInput& input);
    void expireEscape();
    HostEnded endGone(int status);
    void queueKeys(const std::vector<std::string>& keys);
    void takeReplies();
    bool keysHeldBack() const;
    void prepareGiveBack();
    void giveBack();
    void awaitAnswers();
    void giveUpLateAnswers();
    std::vector<HostEvent> takeEvents();

    TerminalLink& link_;
    Renderer renderer_;
    KeyDecoder decoder_;
    KeyboardModes keyboard_;
    TypeAhead typeAhead_;
    ScreenCells shownCells_;
    CursorView shownCursor_;
    bool presented_ = false;
    std::optional<int> endStatus_;
    // The terminal is gone (hung up, closed): nothing more comes from it.
    bool gone_ = false;
    // Host events taken while the answers were awaited, not yet serviced.
    std::vector<HostEvent> heldEvents_;
    TerminalLink::Clock::time_point lastTick_;
    // When the query went out with the first frame.
    TerminalLink::Clock::time_point askedAt_;
};

}  // namespace meridox
