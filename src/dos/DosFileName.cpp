/*
 * Turns a typed name into a drive and a list of checked parts. checkDosFileName takes the drive
 * off, starts from the root or the drive's current directory, and lets applyPart add or remove one
 * part at a time, with checkedPart cutting each to eight and three. The checked and the typed
 * spelling are kept side by side, so both lists grow and shrink together. A name that breaks a
 * rule ends in a RunError, and the length is tested last, on the finished parts.
 */
#include "dos/DosFileName.h"

#include <algorithm>

#include "dos/PathParts.h"
#include "dos/RunError.h"

namespace meridox {
namespace {

constexpr std::string_view kRefusedBytes = "\"+,:;<=>[]|*?";
constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

bool isRefused(char ch) {
    // Without the cast, bytes above 127 would be negative where char is signed and be refused as
    // control codes.
    return static_cast<unsigned char>(ch) < 32 || kRefusedBytes.find(ch) != std::string_view::npos;
}

// Error 64, with why for the notes after the run (the report shows the
// number's message alone).
[[noreturn]] void badFileName(std::string why) { throw RunError(kBadFileName, RaiseSite::NameCheck, std::move(why)); }

std::string refusedByte(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 32) return "control code " + std::to_string(code) + " is not allowed in a DOS name";
    return std::string("the character ") + ch + " is not allowed in a DOS name";
}

// One part that is neither "." nor "..": its 8.3 form, or error 64.
std::string checkedPart(std::string_view part) {
    // This test comes first because front needs a byte to read.
    if (part.empty()) badFileName("the name has an empty part (two backslashes, or one at its end)");
    if (part.front() == '.') badFileName(std::string(part) + " begins with a dot");
    if (const auto refused = std::find_if(part.begin(), part.end(), isRefused); refused != part.end()) {
        badFileName(refusedByte(*refused));
    }
    const std::size_t dot = part.find('.');
    std::string_view base = part.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view{} : part.substr(dot + 1);
    if (base.size() > kBaseLength) {
        // The 9th byte begins the extension; a real dot after it is a second one.
        if (dot != std::string_view::npos) {
            badFileName(std::string(part) + " has more than eight characters before its extension");
        }
        // With no dot the name is split after eight bytes: QUEST-DOOR gives QUEST-DO and OR.
        extension = base.substr(kBaseLength);
        base = base.substr(0, kBaseLength);
    } else if (extension.find('.') != std::string_view::npos) {
        badFileName(std::string(part) + " has more than one dot");
    }
    // A long extension is cut without an error: NAME.TEXT becomes NAME.TEX, and a name that ends
    // in its dot loses it.
    extension = extension.substr(0, kExtensionLength);
    std::string result(base);
    if (!extension.empty()) {
        result += '.';
        result += extension;
    }
    return result;
}

std::string joinParts(char drive, const std::vector<std::string>& parts, std::size_t from) {
    std::string text = std::string(1, drive) + ":\\";
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (i > from) text += '\\';
        text += parts[i];
    }
    return text;
}

void applyPart(DosFileName& name, std::string_view part, std::string_view typed) {
    if (part == ".") return;
    if (part == "..") {
        if (name.parts.empty()) badFileName("the name goes above the root directory");
        name.parts.pop_back();
        name.typed.pop_back();
        // Going up may remove one of the host's parts. With two host parts, ..\X leaves one of
        // them and X; a hostParts still at 2 would count X as the host's and could leave it out of
        // the length.
        name.hostParts = std::min(name.hostParts, name.parts.size());
        return;
    }
    name.parts.push_back(checkedPart(part));
    name.typed.emplace_back(typed);
}

}  // namespace

std::string DosFileName::fullName() const { return joinParts(drive, parts, 0); }

DosFileName checkDosFileName(std::string_view typed, const DosDrives& drives) {
    const std::string upper = upperAscii(typed);
    std::string_view rest = upper;
    std::string_view asTyped = typed;
    DosFileName name;
    name.drive = drives.current;
    if (rest.size() >= 2 && rest[1] == ':') {
        name.drive = rest[0];
        rest.remove_prefix(2);
        asTyped.remove_prefix(2);
    }
    const bool fromRoot = !rest.empty() && isPathSeparator(rest.front());
    const bool isLetter = name.drive >= 'A' && name.drive <= 'Z';
    // The letter test runs first, so exists is asked about A to Z alone; 1:X raises error 68.
    if (!isLetter || !drives.exists(name.drive)) throw RunError(kDeviceUnavailable, RaiseSite::NameDrive);

    bool counted = true;
    if (fromRoot) {
        rest.remove_prefix(1);
        asTyped.remove_prefix(1);
    } else {
        DriveDirectory current = drives.currentDirectory(name.drive);
        // Copied before the move on the next line takes current.parts away.
        name.typed = current.parts;
        name.parts = std::move(current.parts);
        name.hostParts = name.parts.size();
        name.hostRooted = current.hostRooted;
        counted = current.counted;
    }
    // Upper-casing changes no byte's place, so the typed parts stand where
    // the checked ones do.
    const std::vector<std::string> checked = pathParts(rest, kDosSeparators, EmptyParts::Kept);
    const std::vector<std::string> typedParts = pathParts(asTyped, kDosSeparators, EmptyParts::Kept);
    for (std::size_t i = 0; i < checked.size(); ++i) applyPart(name, checked[i], typedParts[i]);

    // Uncounted host parts are skipped: with USR and GAMES from the host, DOOR.BAT is measured as
    // C:\DOOR.BAT, 11 bytes.
    const std::size_t from = counted ? 0 : name.hostParts;
    if (const std::size_t length = joinParts(name.drive, name.parts, from).size(); length > kMaxFullNameLength) {
        badFileName("the full name has " + std::to_string(length) + " bytes, more than " +
                    std::to_string(kMaxFullNameLength));
    }
    return name;
}

DosDrives oneDrive(CurrentDirectory currentDirectory) {
    DosDrives one;
    one.exists = [](char letter) { return letter == kHostDrive; };
    // The stored function runs at each call, so a later change of the host's directory can be
    // seen. The letter is ignored, as exists accepts just one.
    one.currentDirectory = [current = std::move(currentDirectory)](char) {
        return DriveDirectory{current(), false, false};
    };
    return one;
}

}  // namespace meridox
