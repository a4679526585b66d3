#include "host/ScriptedConsole.h"

#include "console/ExitStatus.h"
#include "console/KeyCodes.h"

namespace meridox {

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
            std::string key = std::move(keys_.front());
            keys_.pop_front();
            return key;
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
        for (auto& key : decoder_.elapse(KeyDecoder::kEscapeWait)) keys_.push_back(std::move(key));
        // A last line without its line end still ends there, as read(1) and
        // most tools take a file's last line.
        if (lineOpen_) {
            for (auto& key : decoder_.feed(std::string(1, keys::kEnter))) keys_.push_back(std::move(key));
            lineOpen_ = false;
        }
        ended_ = true;
    }
}

// LF, CR LF and CR each end a line: one Enter. An Esc right before a line
// end is Esc (it cannot start a sequence there), and the Enter follows it.
void ScriptedConsole::feed(std::string_view bytes) {
    std::string typed;
    const auto take = [this](std::string& text) {
        for (auto& key : decoder_.feed(text)) keys_.push_back(std::move(key));
        text.clear();
    };
    for (const char byte : bytes) {
        const bool lineEnd = byte == '\n' || byte == '\r';
        if (lineEnd && afterEsc_) {
            take(typed);
            for (auto& key : decoder_.elapse(KeyDecoder::kEscapeWait)) keys_.push_back(std::move(key));
        }
        afterEsc_ = byte == keys::kEsc;
        if (byte == '\n') {
            if (!afterCr_) typed += keys::kEnter;
            afterCr_ = false;
            continue;
        }
        afterCr_ = byte == '\r';
        typed += byte;
    }
    if (!bytes.empty()) lineOpen_ = bytes.back() != '\n' && bytes.back() != '\r';
    take(typed);
}

}  // namespace meridox
