#include "lineinput/LineInput.h"

#include <utility>

#include "lineinput/LineAnswer.h"
#include "lineinput/LineDisplay.h"
#include "lineinput/LineEditor.h"
#include "dos/RunError.h"

namespace meridox {
namespace {

// Keys typed ahead faster than the line is redrawn are typed together, up to
// this many at a time.
constexpr std::size_t kTypeAheadGroup = 16;

CursorShape shapeOf(const LineEditor& editor) {
    return editor.insertMode() ? CursorShape::Block : CursorShape::Underline;
}

// The prompt at the cursor. When it ends in column 80 the start cell is
// column 1 of the next row, reached by writing a blank there.
void writePrompt(TextConsole& console, std::string_view prompt) {
    console.printText(prompt);
    if (console.cursorCol() > kCols) {
        console.printText(" ");
        console.moveCursor(console.cursorRow(), 1);
    }
}

// After the first typed key, the typed keys already waiting join it. The
// first key of another kind ends the group and is kept for the next turn.
std::string typedGroup(TextConsole& console, std::string first, std::string& held) {
    std::string group = std::move(first);
    while (group.size() < kTypeAheadGroup) {
        std::string key = console.pollRawKey();
        if (key.empty()) break;
        if (classifyKey(key) != EditKey::Type) {
            held = std::move(key);
            break;
        }
        group += key;
    }
    return group;
}

// After a group refused because the line would pass its length, the typed
// keys right behind it in the type-ahead go with it, so that a long paste is
// never cut into an answer made of its beginning and its end. The first key
// of another kind is kept for the next turn.
void refuseTypedRest(TextConsole& console, std::string& held) {
    for (;;) {
        std::string key = console.pollRawKey();
        if (key.empty()) return;
        if (classifyKey(key) != EditKey::Type) {
            held = std::move(key);
            return;
        }
    }
}

void showRedoMessage(TextConsole& console) {
    console.lineEnd();
    console.printText("Redo from start");
    console.lineEnd();
}

}  // namespace

std::string LineInput::readLine(std::string_view prompt) {
    for (;;) {
        if (!question_.empty()) console_.asking(question_);
        writePrompt(console_, prompt);
        const std::string line = editLine();
        const LineAnswer answer = deriveAnswer(line);
        if (answer.singleItem) return answer.text;
        showRedoMessage(console_);
    }
}

std::string LineInput::editLine() {
    LineEditor editor;
    LineDisplay display(console_);
    std::string held;
    for (;;) {
        std::string key = held.empty() ? console_.waitRawKey(shapeOf(editor)) : std::exchange(held, {});
        const EditKey action = classifyKey(key);
        if (action == EditKey::Enter) {
            finishLine(display, editor.line(), editor.position());
            return editor.line();
        }
        if (action == EditKey::Break) breakAtEnd(display, editor.line(), editor.position());
        const EditResult result = action == EditKey::Type
                                      ? editor.typeBytes(typedGroup(console_, std::move(key), held))
                                      : editor.apply(action);
        if (result.bell && action == EditKey::Type && held.empty()) refuseTypedRest(console_, held);
        if (result.bell) console_.soundBell();
        display.show(editor.line(), result.changedFrom, editor.position());
    }
}

std::string readAnswer(TextConsole& console, std::string_view prompt, std::string_view question) {
    try {
        return LineInput(console, question).readLine(prompt);
    } catch (const InputEnded&) {
        throw InputEnded{std::string(question)};
    }
}

// The line is redrawn from the edit position (nothing visible changes) and
// the line end is taken from the edit position's cell.
void LineInput::finishLine(LineDisplay& display, const std::string& line, std::size_t pos) {
    display.show(line, pos, pos);
    console_.lineEnd();
}

// The edit position goes to the end of the line, so that what the break
// writes follows the typed line.
void LineInput::breakAtEnd(LineDisplay& display, const std::string& line, std::size_t pos) {
    display.show(line, pos, line.size());
    throw BreakRequested{};
}

}  // namespace meridox
