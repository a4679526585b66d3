#include "host/ScriptedConsole.h"

#include <algorithm>

#include "console/ExitStatus.h"
#include "console/KeyCodes.h"
#include "host/NoteText.h"

namespace meridox {
namespace {

// As much of a script's line as a note shows.
constexpr std::size_t kShownLine = 80;

// A line's bytes for a note: a control byte as ^ and its letter.
std::string shown(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 32 || byte == 127) {
            out += '^';
            out += static_cast<char>(byte == 127 ? '?' : byte + 64);
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> scriptNotes(const ScriptRecord& record, int codePage) {
    const std::string page = "code page " + std::to_string(codePage);
    std::vector<std::string> notes;
    for (const ScriptRefusal& refused : record.refused) {
        notes.push_back(warningLine("line " + std::to_string(refused.line) + " of the keys, \"" + shown(refused.text) +
                                    "\", was refused at the question \"" + refused.question + "\", which was asked again"));
    }
    if (!record.typedRefused.empty()) {
        std::vector<std::string> quoted;
        for (const std::string& ch : record.typedRefused) {
            if (std::find(quoted.begin(), quoted.end(), "\"" + ch + "\"") == quoted.end()) quoted.push_back("\"" + ch + "\"");
        }
        notes.push_back(noteLine(listed(quoted) + ", typed, " + (quoted.size() == 1 ? "has" : "have") + " no " + page +
                                 " form: refused with the bell"));
    }
    if (const auto& stop = record.stopped) {
        notes.push_back("meridox: line " + std::to_string(stop->line) + " of the keys, \"" + shown(stop->text) + "\", has \"" +
                        stop->character + "\", which " + page + " has no form for: it was refused with the bell and " +
                        "the keys stop there" +
                        (stop->question.empty() ? std::string() : ", at the question \"" + stop->question + "\"") + "\n");
    }
    return notes;
}

void ScriptedConsole::present(const ScreenCells& cells, const CursorView& cursor) {
    if (display_ != nullptr) display_->present(cells, cursor);
}

void ScriptedConsole::bell() {
    if (display_ != nullptr) display_->bell();
}

void ScriptedConsole::pause(std::chrono::milliseconds length) {
    if (display_ != nullptr) display_->pause(length);
}

// Only what is typed at the terminal is discarded; the script is no
// type-ahead.
void ScriptedConsole::discardTypeAhead() {
    if (display_ != nullptr) display_->discardTypeAhead();
}

// A stream has nothing typed ahead.
std::string ScriptedConsole::pollKey() {
    watchDisplay();
    return {};
}

std::string ScriptedConsole::waitKey() {
    for (;;) {
        watchDisplay();
        if (!keys_.empty()) {
            Key key = std::move(keys_.front());
            keys_.pop_front();
            if (key.key == keys::untypable()) stopAt(key);
            if (key.key == std::string(1, keys::kEnter)) answerLine_ = key.line;
            return std::move(key.key);
        }
        if (ended_) throw InputEnded{};
        readMore();
    }
}

// A Ctrl+C (or Ctrl+Break) typed at the terminal stops the run; other keys
// typed there are not the script's and are dropped.
void ScriptedConsole::watchDisplay() {
    if (display_ == nullptr) return;
    for (std::string key = display_->pollKey(); !key.empty(); key = display_->pollKey()) {
        if (key == std::string(1, keys::kCtrlC) || keys::isCtrlBreak(key)) throw HostEnded{kExitBreak};
    }
}

// The same question asked again after a line ended: that line's answer was
// refused.
void ScriptedConsole::asking(std::string_view question) {
    if (answerLine_ != 0 && question == question_) {
        record_.refused.push_back(ScriptRefusal{answerLine_, lineText(answerLine_), question_});
    }
    question_ = std::string(question);
    answerLine_ = 0;
}

std::string ScriptedConsole::lineText(int line) const {
    const auto index = static_cast<std::size_t>(line - 1);
    return index < lines_.size() ? lines_[index] : lineText_;
}

// The keys of a piece of the script, each with its line, and each no-form
// key with its character.
void ScriptedConsole::take(std::string& typed) {
    const std::size_t first = keys_.size();
    for (auto& key : decoder_.feed(typed)) keys_.push_back(Key{std::move(key), line_, {}});
    std::vector<std::string> unmapped = decoder_.takeUnmapped();
    std::size_t next = 0;
    for (std::size_t i = first; i < keys_.size() && next < unmapped.size(); ++i) {
        if (keys_[i].key == keys::untypable()) keys_[i].character = std::move(unmapped[next++]);
    }
    typed.clear();
}

// A character the editor cannot take: the bell, then the end of the keys.
void ScriptedConsole::stopAt(const Key& key) {
    bell();
    record_.stopped = ScriptStop{key.line, lineText(key.line), key.character, question_};
    keys_.clear();
    ended_ = true;
    throw InputEnded{};
}

void ScriptedConsole::endLine() {
    lines_.push_back(std::move(lineText_));
    lineText_.clear();
    ++line_;
}

// A script has no typing speed: the start of a sequence waits for its rest
// however slowly a pipe brings it, and only the end of the script reads it
// as it stands (a lone Esc there is Esc). So a slow pipe gives what a file
// gives. With a display the wait is cut into slices to look at it.
void ScriptedConsole::readMore() {
    const std::optional<std::chrono::milliseconds> within =
        display_ != nullptr ? std::optional(kDisplayLook) : std::nullopt;
    const std::string bytes = script_.read(within);
    if (!bytes.empty()) {
        feed(bytes);
    } else if (script_.ended()) {
        for (auto& key : decoder_.elapse(KeyDecoder::kEscapeWait)) keys_.push_back(Key{std::move(key), line_, {}});
        // A last line without its line end still ends there, as read(1) and
        // most tools take a file's last line.
        if (lineOpen_) {
            std::string enter(1, keys::kEnter);
            take(enter);
            endLine();
            lineOpen_ = false;
        }
        ended_ = true;
    }
}

// LF, CR LF and CR each end a line: one Enter. An Esc right before a line
// end is Esc (it cannot start a sequence there), and the Enter follows it.
void ScriptedConsole::feed(std::string_view bytes) {
    std::string typed;
    for (const char byte : bytes) {
        const bool lineEnd = byte == '\n' || byte == '\r';
        if (lineEnd && afterEsc_) {
            take(typed);
            for (auto& key : decoder_.elapse(KeyDecoder::kEscapeWait)) keys_.push_back(Key{std::move(key), line_, {}});
        }
        afterEsc_ = byte == keys::kEsc;
        const bool secondHalf = byte == '\n' && afterCr_;  // the LF of a CR LF
        afterCr_ = byte == '\r';
        if (secondHalf) continue;
        if (lineEnd) {
            typed += keys::kEnter;
            take(typed);
            endLine();
            continue;
        }
        typed += byte;
        if (lineText_.size() < kShownLine) lineText_ += byte;
    }
    if (!bytes.empty()) lineOpen_ = bytes.back() != '\n' && bytes.back() != '\r';
    take(typed);
}

}  // namespace meridox
