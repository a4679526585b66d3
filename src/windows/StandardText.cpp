/*
 * Sends text to a standard handle in slices, choosing the route anew at each call; a write that
 * fails drops the rest silently, as the caller gets no result.
 */
#include "windows/StandardText.h"

#include <algorithm>
#include <string>

#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

// The most characters or bytes handed to one call: consoles of old
// Windows refuse a single write of more than about 64 KiB.
constexpr std::size_t kMostAtOnce = 16384;

void writeConsole(HANDLE handle, const std::wstring& wide) {
    for (std::size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        // Counted in UTF-16 units: 40000 go out as 16384, 16384 and 7232 when each write is taken
        // whole.
        const DWORD count = static_cast<DWORD>(std::min(kMostAtOnce, wide.size() - at));
        if (!WriteConsoleW(handle, wide.data() + at, count, &written, nullptr) || written == 0) return;
        at += written;
    }
}

void writeBytes(HANDLE handle, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        DWORD written = 0;
        const DWORD count = static_cast<DWORD>(std::min(kMostAtOnce, bytes.size() - at));
        // A success that wrote nothing also stops here, or `at` would stand still and the loop
        // never end.
        if (!WriteFile(handle, bytes.data() + at, count, &written, nullptr) || written == 0) return;
        at += written;
    }
}

}  // namespace

void writeStandardText(DWORD which, std::string_view utf8) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || utf8.empty()) return;
    DWORD mode = 0;
    // Only the call's success matters: it fails for a file or a pipe, and `mode` goes unused.
    if (GetConsoleMode(handle, &mode)) {
        writeConsole(handle, utf16Of(utf8));
    } else {
        writeBytes(handle, utf8);
    }
}

}  // namespace meridox
