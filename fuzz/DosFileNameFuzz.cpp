// The file layer's name check on any name: no crash, only the errors Bad
// file name and Device unavailable, and an accepted name that keeps the DOS
// rules. The first input byte picks the host's current directory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "dos/DosFileName.h"
#include "dos/RunError.h"

namespace {

using meridox::DosFileName;

// The root, a shallow and a deeper directory, and one with a part that is neither upper case nor
// 8.3. That part shows whether host parts are kept as spelled instead of being checked like typed
// ones.
const std::vector<std::vector<std::string>> kCurrentDirectories = {
    {},
    {"work"},
    {"work", "main", "build"},
    {"tmp", "A host name longer than eight.bytes", "x"},
};

constexpr std::string_view kRefusedBytes = "\"+,:;<=>[]|*?\\/";

bool isRefused(char ch) {
    // The cast matters where char is signed: bytes from 128 up would be negative there and count
    // as control characters.
    return static_cast<unsigned char>(ch) < 32 || kRefusedBytes.find(ch) != std::string_view::npos;
}

bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

// A name is on drive C unless its second byte is a colon after another letter.
bool namesOtherDrive(std::string_view name) {
    // Any byte but C or c before the colon counts, so "1:X" is on another drive too.
    return name.size() >= 2 && name[1] == ':' && name[0] != 'C' && name[0] != 'c';
}

bool startsAtRoot(std::string_view name) {
    // The drive is taken off first, so "C:\A" and "\A" both start at the root while "C:A" and "C:"
    // do not.
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    return !name.empty() && isSeparator(name.front());
}

// One checked part: 1-8 bytes, optionally a dot and 1-3 bytes, upper case,
// nothing refused.
void checkPart(const std::string& part) {
    FUZZ_CHECK(part != "." && part != "..", "dot parts are resolved, not kept");
    FUZZ_CHECK(std::none_of(part.begin(), part.end(), isRefused), "a kept part holds no refused byte");
    FUZZ_CHECK(std::none_of(part.begin(), part.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }),
               "a kept part is upper case");
    const auto dot = part.find('.');
    // For "README.TXT" the base is 6 and the extension 3. A leading dot makes the base 0 and a
    // trailing one the extension 0, and both fail below.
    const std::size_t base = dot == std::string::npos ? part.size() : dot;
    FUZZ_CHECK(base >= 1 && base <= 8, "a part's name has 1 to 8 bytes");
    if (dot != std::string::npos) {
        const std::size_t extension = part.size() - dot - 1;
        FUZZ_CHECK(extension >= 1 && extension <= 3, "an extension has 1 to 3 bytes");
        FUZZ_CHECK(part.find('.', dot + 1) == std::string::npos, "a part has at most one dot");
    }
}

// The parts are hostParts names taken from the current directory, then the checked ones. From
// work, main, build, a name "..\X.C" would have the parts work, main, X.C with hostParts 2.
void checkAccepted(const DosFileName& name, const std::vector<std::string>& cwd, bool atRoot) {
    FUZZ_CHECK(name.hostParts <= name.parts.size(), "host parts are a prefix");
    // The size is compared first, because std::equal would otherwise read past the end of cwd.
    FUZZ_CHECK(name.hostParts <= cwd.size() && std::equal(name.parts.begin(), name.parts.begin() + static_cast<std::ptrdiff_t>(name.hostParts), cwd.begin()),
               "host parts come from the current directory as spelled");
    if (atRoot) FUZZ_CHECK(name.hostParts == 0, "a name from the root keeps no host part");
    FUZZ_CHECK(name.typed.size() == name.parts.size(), "each part has its typed form beside it");
    const auto undotted = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
        return text;
    };
    for (std::size_t i = 0; i < name.parts.size() && name.typed.size() == name.parts.size(); ++i) {
        if (i < name.hostParts) {
            FUZZ_CHECK(name.typed[i] == name.parts[i], "a host part is typed as the host spells it");
        } else {
            // A test for a prefix, with the dots removed because the kept part may have one where
            // the typed form has none: "longfilename" kept as "LONGFILE.NAM" passes, as
            // LONGFILENAM begins LONGFILENAME.
            FUZZ_CHECK(meridox::upperAscii(undotted(name.typed[i])).rfind(undotted(name.parts[i]), 0) == 0,
                       "a checked part is its typed form cut to 8.3");
        }
    }
    // Rebuilt from the checked parts alone. Host parts stay out of it, as they may be longer than
    // DOS allows and do not count towards the limit.
    std::string typed = "C:\\";
    for (std::size_t i = name.hostParts; i < name.parts.size(); ++i) {
        checkPart(name.parts[i]);
        typed += (i > name.hostParts ? "\\" : "") + name.parts[i];
    }
    FUZZ_CHECK(typed.size() <= meridox::kMaxFullNameLength, "the typed full name has at most 129 bytes");
    FUZZ_CHECK(name.fullName().rfind("C:\\", 0) == 0, "the full name is on drive C");
}

// What two runs are compared by. The error stays 0 for an accepted name.
struct Outcome {
    bool accepted = false;
    int error = 0;
    std::vector<std::string> parts;
};

Outcome check(std::string_view text, const std::vector<std::string>& cwd) {
    const bool atRoot = startsAtRoot(text);
    Outcome out;
    try {
        // The directory is handed over as a callback, so the check can see whether it is asked for
        // at all.
        const DosFileName name = meridox::checkDosFileName(text, meridox::oneDrive([&] {
            FUZZ_CHECK(!atRoot, "the current directory is asked only for a name not from the root");
            return cwd;
        }));
        checkAccepted(name, cwd, atRoot);
        out.accepted = true;
        out.parts = name.parts;
    } catch (const meridox::RunError& e) {
        out.error = e.number();
        FUZZ_CHECK(out.error == meridox::kBadFileName || out.error == meridox::kDeviceUnavailable,
                   "the name check raises only 64 or 68");
        if (out.error == meridox::kDeviceUnavailable) FUZZ_CHECK(namesOtherDrive(text), "68 only for another drive");
        // Another drive with a relative name fails on its drive before any
        // part is read; one from the root may fail either way.
        if (namesOtherDrive(text) && !atRoot) FUZZ_CHECK(out.error == meridox::kDeviceUnavailable, "another drive is 68");
    }
    // Stands after the try block so that it covers a normal return as well as an error.
    if (namesOtherDrive(text)) FUZZ_CHECK(!out.accepted, "no name on another drive is accepted");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The remainder makes any byte a valid index: with four directories, 5 picks the second.
    const auto& cwd = kCurrentDirectories[data[0] % kCurrentDirectories.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const Outcome outcome = check(text, cwd);
    const Outcome upper = check(meridox::upperAscii(text), cwd);
    // The typed forms are not compared, since they may differ in case; the kept parts must be
    // equal.
    FUZZ_CHECK(outcome.accepted == upper.accepted && outcome.error == upper.error && outcome.parts == upper.parts,
               "a name and its upper-cased form check alike");
    return 0;
}
