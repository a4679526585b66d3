#pragma once
// The keys of a run read from a script (standard input redirected from a
// file or a pipe) rather than typed: the bytes a terminal would send, read
// as the program asks for them, through the same decoder and character set.
// A line end (LF, CR LF or CR) is one Enter, and so is the end of a script
// whose last line has none. A script has no typing speed,
// so an escape sequence is one key however its bytes arrive, and Esc is Esc
// where no sequence can follow (or as kitty's CSI 27 u). Keys from a script are a
// stream, not a keyboard: nothing is typed ahead, so no type-ahead group is
// refused and no paste rule applies.
//
// The screens are drawn on the display given (the terminal, when there is
// one), where a Ctrl+C typed still ends the run with the break's status and
// other typed keys are dropped; without one nothing is drawn. At the end of
// the script an any-key prompt passes on its own, and a question that still
// needs an answer ends the run (InputEnded). Standard input is no console.
#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "console/ConsoleHost.h"
#include "console/Cp437.h"
#include "keys/KeyDecoder.h"

namespace meridox {

// Where a script's bytes come from.
class ScriptInput {
public:
    virtual ~ScriptInput() = default;
    // What has come within the time (nullopt: as long as it takes); "" when
    // nothing came in time or the script has ended.
    virtual std::string read(std::optional<std::chrono::milliseconds> within) = 0;
    virtual bool ended() const = 0;
};

class ScriptedConsole : public ConsoleHost {
public:
    // How long a wait for a slow script goes without looking at the display
    // (its typed Ctrl+C, its signals).
    static constexpr std::chrono::milliseconds kDisplayLook{20};

    ScriptedConsole(ScriptInput& script, ConsoleHost* display, Charset charset)
        : script_(script), display_(display), decoder_(charset) {}

    void present(const ScreenCells& cells, const CursorView& cursor) override;
    std::string pollKey() override;
    std::string waitKey() override;
    void bell() override;
    void discardTypeAhead() override;
    void pause(std::chrono::milliseconds length) override;
    bool stdioIsConsole() const override { return false; }

private:
    void watchDisplay();
    void readMore();
    void feed(std::string_view bytes);

    ScriptInput& script_;
    ConsoleHost* display_;
    KeyDecoder decoder_;
    std::deque<std::string> keys_;
    bool afterCr_ = false;   // the last byte was CR: an LF now ends the same line
    bool afterEsc_ = false;  // the last byte was Esc
    bool lineOpen_ = false;  // bytes have come since the last line end
    bool ended_ = false;
};

}  // namespace meridox
