#pragma once
// The console host of the Windows program: the 80 x 25 screen written to the
// process's console with the console API, and its keys read from the
// console's input with their virtual-key codes.
//
// Cells go out as their code page 437 glyph's Unicode character with the PC
// attribute byte as the console attribute (blinking text is shown steady:
// the console has no blink, and its attribute bit 7 would make the
// background bright instead); only the cells that changed are written. The
// screen stands at the top left of the console's visible window; a window
// smaller than 80 x 25 shows a notice instead, and keys wait meanwhile
// (Ctrl+C there ends the run). The cursor is shown only while an answer is
// typed: a thin underline, half the cell in insert mode.
//
// Keys: processed input is off, so Ctrl+C is a key; Ctrl+Break, which the
// console delivers as a control event, is the break key. Keys typed before
// the start wait in the console's input and are taken first. Waiting blocks
// on the input handle. Closing the console window, logging off or shutting
// down ends the run like a hang-up (status 129). On every way out the
// console's modes, cursor and text attribute are put back.
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/CodePage.h"
#include "console/ConsoleHost.h"
#include "console/TypeAhead.h"

namespace meridox {

class WindowsConsole : public ConsoleHost {
public:
    // Typed characters are given their codes in `codePage`.
    explicit WindowsConsole(CodePage codePage = CodePage());
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    void present(const ScreenCells& cells, const CursorView& cursor) override;
    std::string pollKey() override;
    std::string waitKey() override;
    void bell() override;
    void discardTypeAhead() override;
    void pause(std::chrono::milliseconds length) override;
    bool stdioIsConsole() const override { return stdioIsConsole_; }

    // The characters typed that the code page has no form for (refused
    // with the bell), in UTF-8, since the last call.
    std::vector<std::string> refusedCharacters() { return std::exchange(refused_, {}); }

    // Hands a control event to the console as the system would (the break,
    // a window closed); for tests, as wine cannot raise Ctrl+Break.
    static void deliverControlEvent(DWORD event);

private:
    struct Window {
        SHORT left = 0, top = 0, width = 0, height = 0;
        bool operator==(const Window&) const = default;
    };

    Window currentWindow() const;
    bool tooSmall() const { return window_.width < kCols || window_.height < kRows; }
    void draw();
    void drawNotice();
    void blankOutside();
    void drawRow(int row, int fromCol, int toCol);
    void placeCursor();
    void checkWindow();
    void readInput(DWORD timeout);
    void takeRecords();
    void takeControlEvents(bool mayEnd);
    void noteRefused(const KEY_EVENT_RECORD& key, bool untypable);
    bool keysHeldBack() const { return presented_ && tooSmall(); }
    void restore();

    CodePage codePage_;
    std::vector<std::string> refused_;
    char16_t highHalf_ = 0;  // of a refused character beyond the first plane
    HANDLE in_ = INVALID_HANDLE_VALUE;
    HANDLE out_ = INVALID_HANDLE_VALUE;
    DWORD savedInMode_ = 0;
    DWORD savedOutMode_ = 0;
    CONSOLE_CURSOR_INFO savedCursor_{};
    WORD savedAttribute_ = 0;
    bool stdioIsConsole_ = false;

    TypeAhead typeAhead_;
    ScreenCells cells_;
    CursorView cursor_;
    ScreenCells shown_;
    bool known_ = false;
    bool noticeUp_ = false;
    int noticeBelow_ = 1;  // the row below the notice while it is up
    bool presented_ = false;
    Window window_;
};

}  // namespace meridox
