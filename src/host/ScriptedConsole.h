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
#include <string_view>
#include <vector>

#include "console/CodePage.h"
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

// An answer the run refused (it asked the same question again): the line of
// the script that gave it, as the script has it, and the question.
struct ScriptRefusal {
    int line = 0;
    std::string text;
    std::string question;
};

// A character of the script that the code page of the answers has no form
// for: the editor refuses it with the bell, and as a script cannot hear the
// bell, the keys stop there.
struct ScriptStop {
    int line = 0;
    std::string text;
    std::string character;  // its bytes as the script has them
    std::string question;   // the question last asked; empty before the first
};

// What a key script's run records for the notes after it.
struct ScriptRecord {
    std::vector<ScriptRefusal> refused;
    std::optional<ScriptStop> stopped;
    // Typed at a terminal, not in a script: the characters the code page of
    // the answers has no form for, refused with the bell.
    std::vector<std::string> typedRefused;
};

// The notes on it, a line each: "meridox: warning: ..." for each refused
// answer, a "meridox: note: ..." naming the characters typed at the
// terminal that were refused, then why the keys stopped, when they did.
// `codePage` is the number of the code page of the answers, which the
// refused characters lack.
std::vector<std::string> scriptNotes(const ScriptRecord& record, int codePage = 437);

class ScriptedConsole : public ConsoleHost {
public:
    // How long a wait for a slow script goes without looking at the display
    // (its typed Ctrl+C, its signals).
    static constexpr std::chrono::milliseconds kDisplayLook{20};

    // The script's characters are given their codes in `codePage`.
    ScriptedConsole(ScriptInput& script, ConsoleHost* display, Charset charset, CodePage codePage = CodePage())
        : script_(script), display_(display), decoder_(charset, KeyDecoder::kEscapeWait, codePage) {}

    void present(const ScreenCells& cells, const CursorView& cursor) override;
    std::string pollKey() override;
    std::string waitKey() override;
    void bell() override;
    void discardTypeAhead() override;
    void pause(std::chrono::milliseconds length) override;
    bool stdioIsConsole() const override { return false; }
    void asking(std::string_view question) override;

    const ScriptRecord& record() const { return record_; }

private:
    void watchDisplay();
    void readMore();
    void feed(std::string_view bytes);
    void take(std::string& typed);
    struct Key;
    [[noreturn]] void stopAt(const Key& key);
    void endLine();
    std::string lineText(int line) const;

    ScriptInput& script_;
    ConsoleHost* display_;
    KeyDecoder decoder_;
    struct Key {
        std::string key;
        int line;               // the script's line it came from, from 1
        std::string character;  // the no-form key's character
    };
    std::deque<Key> keys_;
    int line_ = 1;                    // the line being read
    std::string lineText_;            // its bytes so far, as far as a note shows them
    std::vector<std::string> lines_;  // the lines read to their end
    std::string question_;            // the question last asked
    int answerLine_ = 0;              // the line whose Enter last ended an answer to it; 0: none yet
    ScriptRecord record_;
    bool afterCr_ = false;   // the last byte was CR: an LF now ends the same line
    bool afterEsc_ = false;  // the last byte was Esc
    bool lineOpen_ = false;  // bytes have come since the last line end
    bool ended_ = false;
};

}  // namespace meridox
