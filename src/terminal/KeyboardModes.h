#pragma once
// Asking a terminal for the PC keys a plain VT cannot send, where it is
// understood, and giving the terminal back as it was.
//
// The query goes out with the first frame: kitty's keyboard flags (CSI ? u),
// xterm's modifyOtherKeys level (CSI ? 4 m), Secondary and then Primary
// Device Attributes (CSI > c, CSI c). Every terminal answers DA1, and
// answers in order, so the DA1 answer closes the question without a timer:
// a flags answer before it means kitty's protocol, and then flag 1 alone is
// pushed (CSI > 1 u: keys told apart, text still text). Otherwise a
// terminal that answers with its modifyOtherKeys level (CSI > 4 ; level m),
// or one that says it is xterm (41) or tmux (84) in its DA2 answer (tmux
// takes the mode but does not answer its query), is set to level 1
// (CSI > 4 ; 1 m); any other is asked nothing. The way back sets the level
// that was answered again, or resets it where none was. Nothing waits for
// the answers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/KeySequences.h"

namespace meridox {

class KeyboardModes {
public:
    static constexpr std::string_view kQuery = "\x1b[?u\x1b[?4m\x1b[>c\x1b[c";
    static constexpr std::string_view kKittyPush = "\x1b[>1u";
    static constexpr std::string_view kKittyPop = "\x1b[<u";
    static constexpr std::string_view kModifyOtherKeys = "\x1b[>4;1m";
    static constexpr std::string_view kModifyOtherKeysReset = "\x1b[>4m";

    // DA2's first parameter for the terminals asked for modifyOtherKeys.
    static constexpr int kXterm = 41;
    static constexpr int kTmux = 84;
    // The key modifier option that is modifyOtherKeys, in its answer.
    static constexpr int kOtherKeysOption = 4;

    // Takes an answer; returns what to send now (the push once DA1 has come),
    // else nothing.
    std::string take(const keyseq::TerminalReply& reply);
    // Whether the answers are still awaited (the query sent, no DA1 yet,
    // not given up).
    bool awaiting() const { return asked_ && !answered_ && !givenUp_; }
    void asked() { asked_ = true; }
    // A terminal that has not answered DA1 long after the query does not
    // know it: nothing more is awaited, what came is left unused, and an
    // answer that comes later still pushes nothing.
    void giveUp() { givenUp_ = true; }

    // What is in force now: sent again when the terminal is taken back
    // after a suspend; and what undoes it, for every way out.
    std::string pushBytes() const;
    std::string popBytes() const;

private:
    bool kitty() const;      // flag 1 pushed
    bool otherKeys() const;  // modifyOtherKeys level 1 set

    bool asked_ = false;
    bool answered_ = false;
    bool givenUp_ = false;
    bool kittyFlags_ = false;
    int secondary_ = -1;
    std::optional<int> otherKeysLevel_;  // as the terminal answered it
};

}  // namespace meridox
