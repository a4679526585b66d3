#include "windows/WindowsConsole.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <vector>

#include "console/KeyCodes.h"
#include "console/RunEnd.h"
#include "console/Cp437.h"
#include "console/SizeNotice.h"
#include "windows/ConsoleKeys.h"

namespace meridox {
namespace {

using std::chrono::milliseconds;

constexpr DWORD kInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;  // no processing, no echo, no quick edit
constexpr DWORD kUnderlineSize = 20;   // percent of the cell
constexpr DWORD kHalfCellSize = 50;
constexpr WORD kNoticeAttribute = 0x07;
constexpr int kHangUpStatus = kExitSignalBase + 1;  // as when a terminal hangs up (SIGHUP)
constexpr milliseconds kNoticeRecheck{250};

// What the control handler, which the system calls on a thread of its own,
// shares with the console: the input to type a Ctrl+C into, the event that
// wakes a wait, and what arrived. Also the way back for a program that
// terminates abnormally.
struct ControlState {
    std::atomic<HANDLE> input{nullptr};
    std::atomic<HANDLE> output{nullptr};
    HANDLE wake = nullptr;  // auto-reset: a control event arrived
    HANDLE done = nullptr;  // manual-reset: the console has been handed back
    std::atomic<int> breaks{0};
    std::atomic<bool> ending{false};
    // The console has been handed back: a Ctrl+C from now on is not the
    // run's, and must not be typed into what reads the console next.
    std::atomic<bool> handedBack{false};
    DWORD inMode = 0;
    DWORD outMode = 0;
    CONSOLE_CURSOR_INFO cursor{};
    WORD attribute = 0;
};

ControlState gControl;
std::terminate_handler gPreviousTerminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;

void restoreModes() {
    gControl.handedBack = true;
    const HANDLE in = gControl.input.load();
    const HANDLE out = gControl.output.load();
    if (in == nullptr || out == nullptr) return;
    SetConsoleCursorInfo(out, &gControl.cursor);
    SetConsoleTextAttribute(out, gControl.attribute);
    SetConsoleMode(in, gControl.inMode);
    SetConsoleMode(out, gControl.outMode);
}

[[noreturn]] void restoreAndAbort() {
    restoreModes();
    std::abort();
}

// A native crash (an access violation, a stack overflow): the console is
// given back with what was prepared, and the crash goes on as it would.
LONG WINAPI restoreOnCrash(EXCEPTION_POINTERS* crash) {
    restoreModes();
    return gPreviousFilter != nullptr ? gPreviousFilter(crash) : EXCEPTION_CONTINUE_SEARCH;
}

// A Ctrl+C key, down and up, as the keyboard would type it.
void typeCtrlC() {
    std::array<INPUT_RECORD, 2> records{};
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].EventType = KEY_EVENT;
        KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
        key.bKeyDown = i == 0;
        key.wRepeatCount = 1;
        key.wVirtualKeyCode = 'C';
        key.wVirtualScanCode = 0x2E;
        key.uChar.UnicodeChar = 3;
        key.dwControlKeyState = LEFT_CTRL_PRESSED;
    }
    DWORD written = 0;
    WriteConsoleInputW(gControl.input.load(), records.data(), static_cast<DWORD>(records.size()), &written);
}

BOOL handleControl(DWORD event, bool waitForTheEnd) {
    switch (event) {
        case CTRL_C_EVENT:
            // Processed input is off, so the keyboard's Ctrl+C is a key; a
            // console that raises the event all the same has it typed, but
            // not once the console is handed back.
            if (!gControl.handedBack) typeCtrlC();
            return TRUE;
        case CTRL_BREAK_EVENT:
            ++gControl.breaks;
            SetEvent(gControl.wake);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // The process ends when this returns: give the run the time to
            // end and hand the console back first.
            gControl.ending = true;
            SetEvent(gControl.wake);
            if (waitForTheEnd) WaitForSingleObject(gControl.done, 4000);
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL WINAPI onControl(DWORD event) { return handleControl(event, true); }

wchar_t glyphOf(std::uint8_t code) { return static_cast<wchar_t>(cp437::toUnicode(code)); }

bool consoleMode(DWORD handle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(handle), &mode) != 0;
}

HANDLE openConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

}  // namespace

WindowsConsole::WindowsConsole(CodePage codePage) : codePage_(codePage) {
    in_ = openConsole(L"CONIN$");
    out_ = openConsole(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (in_ == INVALID_HANDLE_VALUE || out_ == INVALID_HANDLE_VALUE || !GetConsoleMode(in_, &savedInMode_) ||
        !GetConsoleMode(out_, &savedOutMode_) || !GetConsoleScreenBufferInfo(out_, &info)) {
        if (in_ != INVALID_HANDLE_VALUE) CloseHandle(in_);
        if (out_ != INVALID_HANDLE_VALUE) CloseHandle(out_);
        throw NoConsole("no console to draw on (it needs one of at least 80x25)");
    }
    GetConsoleCursorInfo(out_, &savedCursor_);
    savedAttribute_ = info.wAttributes;
    stdioIsConsole_ = consoleMode(STD_INPUT_HANDLE) && consoleMode(STD_OUTPUT_HANDLE);

    gControl.inMode = savedInMode_;
    gControl.outMode = savedOutMode_;
    gControl.cursor = savedCursor_;
    gControl.attribute = savedAttribute_;
    gControl.breaks = 0;
    gControl.ending = false;
    gControl.handedBack = false;
    gControl.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    gControl.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gControl.input = in_;
    gControl.output = out_;
    gPreviousTerminate = std::set_terminate(restoreAndAbort);
    gPreviousFilter = SetUnhandledExceptionFilter(restoreOnCrash);
    SetConsoleCtrlHandler(onControl, TRUE);
    SetConsoleMode(in_, kInputMode);
    window_ = currentWindow();
}

WindowsConsole::~WindowsConsole() {
    restore();
    SetConsoleCtrlHandler(onControl, FALSE);
    std::set_terminate(gPreviousTerminate);
    SetUnhandledExceptionFilter(gPreviousFilter);
    gControl.input = nullptr;
    gControl.output = nullptr;
    SetEvent(gControl.done);
    CloseHandle(gControl.wake);
    gControl.wake = nullptr;
    // A handler still waiting for the end has been let go by now.
    CloseHandle(gControl.done);
    gControl.done = nullptr;
    CloseHandle(in_);
    CloseHandle(out_);
}

void WindowsConsole::deliverControlEvent(DWORD event) { handleControl(event, false); }

// The cursor where the screen has it (below the notice while it is up), then
// the console's modes, cursor and attribute as they were.
void WindowsConsole::restore() {
    if (presented_) {
        const int row = noticeUp_ ? noticeBelow_ : cursor_.row;
        const int col = noticeUp_ ? 1 : std::min(cursor_.col, kCols);
        SetConsoleCursorPosition(out_, COORD{static_cast<SHORT>(window_.left + col - 1),
                                             static_cast<SHORT>(window_.top + row - 1)});
    }
    restoreModes();
}

// ---- Output ------------------------------------------------------------------

WindowsConsole::Window WindowsConsole::currentWindow() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(out_, &info)) return window_;
    return Window{info.srWindow.Left, info.srWindow.Top, static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                  static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

// A window of another size or place is drawn anew.
void WindowsConsole::checkWindow() {
    const Window now = currentWindow();
    if (now == window_) return;
    window_ = now;
    known_ = false;
    noticeUp_ = false;
}

void WindowsConsole::present(const ScreenCells& cells, const CursorView& cursor) {
    takeControlEvents(false);
    cells_ = cells;
    cursor_ = cursor;
    presented_ = true;
    checkWindow();
    draw();
}

void WindowsConsole::draw() {
    if (tooSmall()) {
        if (!noticeUp_) drawNotice();
        return;
    }
    noticeUp_ = false;
    if (!known_) blankOutside();
    for (int r = 1; r <= kRows; ++r) {
        int from = 0;
        int to = 0;
        for (int c = 1; c <= kCols; ++c) {
            if (known_ && shown_.at(r, c) == cells_.at(r, c)) continue;
            if (from == 0) from = c;
            to = c;
        }
        if (from != 0) drawRow(r, from, to);
    }
    known_ = true;
    placeCursor();
}

// What the window shows beyond the 80 x 25 screen (the size notice's
// remains, say) is blanked when the screen is drawn whole.
void WindowsConsole::blankOutside() {
    DWORD done = 0;
    for (SHORT r = 0; r < window_.height; ++r) {
        const SHORT from = r < kRows ? static_cast<SHORT>(kCols) : 0;
        if (from >= window_.width) continue;
        const COORD at{static_cast<SHORT>(window_.left + from), static_cast<SHORT>(window_.top + r)};
        const DWORD width = static_cast<DWORD>(window_.width - from);
        FillConsoleOutputCharacterW(out_, L' ', width, at, &done);
        FillConsoleOutputAttribute(out_, kNoticeAttribute, width, at, &done);
    }
}

// The cells from one column to another of a row, in one write.
void WindowsConsole::drawRow(int row, int fromCol, int toCol) {
    std::array<CHAR_INFO, kCols> line{};
    const int width = toCol - fromCol + 1;
    for (int i = 0; i < width; ++i) {
        const Cell& cell = cells_.at(row, fromCol + i);
        line[static_cast<std::size_t>(i)].Char.UnicodeChar = glyphOf(cell.glyph);
        line[static_cast<std::size_t>(i)].Attributes = static_cast<WORD>(cell.attr & 0x7F);  // no blink on a console
        shown_.at(row, fromCol + i) = cell;
    }
    SMALL_RECT region{static_cast<SHORT>(window_.left + fromCol - 1), static_cast<SHORT>(window_.top + row - 1),
                      static_cast<SHORT>(window_.left + toCol - 1), static_cast<SHORT>(window_.top + row - 1)};
    WriteConsoleOutputW(out_, line.data(), COORD{static_cast<SHORT>(width), 1}, COORD{0, 0}, &region);
}

void WindowsConsole::placeCursor() {
    CONSOLE_CURSOR_INFO shape{savedCursor_.dwSize, FALSE};
    if (cursor_.shape == CursorShape::Underline || cursor_.shape == CursorShape::Block) {
        SetConsoleCursorPosition(out_, COORD{static_cast<SHORT>(window_.left + std::min(cursor_.col, kCols) - 1),
                                             static_cast<SHORT>(window_.top + cursor_.row - 1)});
        shape = CONSOLE_CURSOR_INFO{cursor_.shape == CursorShape::Block ? kHalfCellSize : kUnderlineSize, TRUE};
    }
    SetConsoleCursorInfo(out_, &shape);
}

// The window cleared and the notice centred in it; the screen is drawn anew
// once the window is large enough.
void WindowsConsole::drawNotice() {
    CONSOLE_CURSOR_INFO hidden{savedCursor_.dwSize, FALSE};
    SetConsoleCursorInfo(out_, &hidden);
    DWORD done = 0;
    for (SHORT r = 0; r < window_.height; ++r) {
        const COORD at{window_.left, static_cast<SHORT>(window_.top + r)};
        FillConsoleOutputCharacterW(out_, L' ', static_cast<DWORD>(window_.width), at, &done);
        FillConsoleOutputAttribute(out_, kNoticeAttribute, static_cast<DWORD>(window_.width), at, &done);
    }
    const NoticeLayout layout = sizeNoticeLayout(window_.height, window_.width);
    for (const NoticeLine& line : layout.lines) {
        const std::wstring text(line.text.begin(), line.text.end());
        WriteConsoleOutputCharacterW(out_, text.data(), static_cast<DWORD>(text.size()),
                                     COORD{static_cast<SHORT>(window_.left + line.col - 1),
                                           static_cast<SHORT>(window_.top + line.row - 1)},
                                     &done);
    }
    noticeBelow_ = layout.rowBelow;
    known_ = false;
    noticeUp_ = true;
}

// BEL rings only with processed output, which the inherited mode may not
// have: it is on for the bell alone.
void WindowsConsole::bell() {
    DWORD mode = 0;
    const bool known = GetConsoleMode(out_, &mode) != 0;
    if (known && (mode & ENABLE_PROCESSED_OUTPUT) == 0) SetConsoleMode(out_, mode | ENABLE_PROCESSED_OUTPUT);
    DWORD written = 0;
    WriteConsoleW(out_, L"\a", 1, &written, nullptr);
    if (known && (mode & ENABLE_PROCESSED_OUTPUT) == 0) SetConsoleMode(out_, mode);
}

// ---- Input -------------------------------------------------------------------

// The breaks that arrived join the type-ahead; a closed window ends the run.
void WindowsConsole::takeControlEvents(bool mayEnd) {
    for (int n = gControl.breaks.exchange(0); n > 0; --n) typeAhead_.add(keys::ctrlBreak(), false);
    if (mayEnd && gControl.ending) throw HostEnded{kHangUpStatus};
}

// Every input record waiting, without blocking, as far as the type-ahead
// has room.
void WindowsConsole::takeRecords() {
    std::array<INPUT_RECORD, 64> records{};
    for (;;) {
        DWORD waiting = 0;
        if (!typeAhead_.hasRoom() || !GetNumberOfConsoleInputEvents(in_, &waiting) || waiting == 0) return;
        DWORD got = 0;
        if (!ReadConsoleInputW(in_, records.data(), std::min<DWORD>(waiting, records.size()), &got) || got == 0) return;
        for (DWORD i = 0; i < got; ++i) {
            const INPUT_RECORD& record = records[i];
            if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                checkWindow();
                if (presented_) draw();
                continue;
            }
            if (record.EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
            const auto key = winkeys::keyOf(winkeys::KeyEvent{k.bKeyDown != 0, k.wVirtualKeyCode,
                                                              static_cast<char16_t>(k.uChar.UnicodeChar),
                                                              k.dwControlKeyState},
                                              codePage_);
            noteRefused(k, key && *key == keys::untypable());
            if (!key) continue;
            for (WORD n = std::max<WORD>(k.wRepeatCount, 1); n > 0; --n) typeAhead_.add(*key, keysHeldBack());
        }
    }
}

// A refused character is kept for the note after the run; one beyond the
// first plane is refused at its first half and kept whole with its second.
void WindowsConsole::noteRefused(const KEY_EVENT_RECORD& key, bool untypable) {
    const auto ch = static_cast<char16_t>(key.uChar.UnicodeChar);
    if (untypable) {
        highHalf_ = 0;
        if (ch >= 0xD800 && ch <= 0xDBFF) highHalf_ = ch;
        else refused_.push_back(cp437::encodeUtf8(ch));
    } else if (highHalf_ != 0 && key.bKeyDown && ch >= 0xDC00 && ch <= 0xDFFF) {
        refused_.push_back(cp437::encodeUtf8(0x10000 + ((char32_t{highHalf_} - 0xD800) << 10) + (ch - 0xDC00)));
        highHalf_ = 0;
    }
}

// Blocks until input, a control event or the timeout.
void WindowsConsole::readInput(DWORD timeout) {
    const std::array<HANDLE, 2> handles{gControl.wake, in_};
    const DWORD count = typeAhead_.hasRoom() ? 2 : 1;
    WaitForMultipleObjects(count, handles.data(), FALSE, timeout);
}

// The keys typed come before a break that arrives while they wait.
std::string WindowsConsole::pollKey() {
    takeRecords();
    takeControlEvents(true);
    return keysHeldBack() ? std::string() : typeAhead_.take();
}

std::string WindowsConsole::waitKey() {
    for (;;) {
        takeRecords();
        takeControlEvents(true);
        if (!typeAhead_.empty() && !keysHeldBack()) return typeAhead_.take();
        if (keysHeldBack()) {
            // Not every console reports a resize: while the notice is up the
            // window is looked at again now and then.
            readInput(static_cast<DWORD>(kNoticeRecheck.count()));
            checkWindow();
            draw();
        } else {
            readInput(INFINITE);
        }
    }
}

void WindowsConsole::pause(milliseconds length) {
    const auto until = std::chrono::steady_clock::now() + length;
    for (;;) {
        takeControlEvents(true);
        const auto left = std::chrono::ceil<milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        WaitForSingleObject(gControl.wake, static_cast<DWORD>(left.count()));
    }
}

void WindowsConsole::discardTypeAhead() {
    takeRecords();
    typeAhead_.clear();
}

}  // namespace meridox
