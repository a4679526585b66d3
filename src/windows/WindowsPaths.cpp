/*
 * Takes Windows paths apart into a root and the parts below it, and converts single names between
 * UTF-8 and a DOS code page. A character the code page lacks becomes "?", so a name does not
 * always survive the way there and back.
 */
#include "windows/WindowsPaths.h"

#include <cstdint>
#include <optional>

#include "console/Cp437.h"
#include "dos/AsciiCase.h"
#include "dos/PathParts.h"
#include "windows/WindowsFileSystem.h"

namespace meridox {
namespace {

bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

}  // namespace

std::string driveRoot(char letter) { return std::string(1, letter) + ":\\"; }

WindowsPlace placeOf(std::string_view path) {
    std::string text(path);
    std::string prefix;
    // Tested before the plain "\\?\" that it also starts with. "\\?\UNC\server\share\A" becomes
    // "\\server\share\A", and with prefix left empty it is handled as a share.
    if (text.starts_with("\\\\?\\UNC\\")) {
        text = "\\\\" + text.substr(8);
    } else if (text.starts_with("\\\\?\\") || text.starts_with("\\\\.\\")) {
        prefix = text.substr(0, 4);
        text = text.substr(4);
    }
    WindowsPlace place;
    // A long prefix is dropped here: "\\?\c:\A" gives drive C and root "C:\".
    if (text.size() >= 2 && text[1] == ':' && isLetter(text[0])) {
        place.drive = upperAscii(text[0]);
        place.root = driveRoot(place.drive);
        place.parts = pathParts(std::string_view(text).substr(2));
        return place;
    }
    std::vector<std::string> parts = pathParts(text);
    // A share's root is its server and share; a device's (\\?\Volume{...}) the device.
    const std::size_t rootParts = prefix.empty() ? 2 : 1;
    // Whatever has neither drive nor prefix is read as a share: "\\server\share\A\B" has root
    // "\\server\share\" and parts A and B.
    const std::string lead = prefix.empty() ? "\\\\" : prefix;
    place.root = lead;
    for (std::size_t i = 0; i < rootParts && i < parts.size(); ++i) place.root += parts[i] + "\\";
    if (parts.size() > rootParts) place.parts.assign(parts.begin() + rootParts, parts.end());
    return place;
}

std::string dosSpelling(std::string_view part, const CodePage& codePage) {
    std::string text;
    const std::wstring wide = utf16Of(part);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t ch = wide[i];
        if (ch < 0x80) {
            text += static_cast<char>(ch);
            continue;
        }
        // A surrogate pair is one character in two units; skipping the second gives one "?" rather
        // than two.
        const bool pair = ch >= 0xD800 && ch <= 0xDBFF && i + 1 < wide.size();
        if (pair) ++i;  // a character beyond the first plane: none of any code page's
        const std::optional<std::uint8_t> code = pair ? std::nullopt : codePage.codeOf(ch);
        text += code ? static_cast<char>(*code) : '?';
    }
    return text;
}

std::vector<std::string> dosSpellings(const std::vector<std::string>& parts, const CodePage& codePage) {
    std::vector<std::string> spelled;
    for (const auto& part : parts) spelled.push_back(dosSpelling(part, codePage));
    return spelled;
}

std::string windowsSpelling(std::string_view part, const CodePage& codePage) {
    std::string text;
    for (const char byte : part) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for ASCII
        // without this cast.
        const auto code = static_cast<std::uint8_t>(byte);
        const char32_t ch = code < 0x80 ? code : codePage.charOf(code);
        // A code without a character (three of code page 857's) keeps the
        // character code page 437 draws for it.
        text += code < 0x80 ? std::string(1, byte) : cp437::encodeUtf8(ch != 0 ? ch : cp437::toUnicode(code));
    }
    return text;
}

SplitPath WindowsPaths::split(std::string_view path) const {
    WindowsPlace place = placeOf(path);
    return SplitPath{std::move(place.root), std::move(place.parts)};
}

// Adds a backslash only where no separator ends dir: "C:\A" becomes "C:\A\", "C:\" stays, and an
// empty dir gives "\".
std::string WindowsPaths::driveRoot(const std::string& dir) const {
    return !dir.empty() && isPathSeparator(dir.back()) ? dir : dir + '\\';
}

}  // namespace meridox
