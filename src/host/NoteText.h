#pragma once
// How what is said outside the screens (the notes on standard error) spells
// a DOS text: as its bytes, on a POSIX host, whose names are those same
// bytes (as DOSBox on Linux takes them), so that a note is in the file
// system's encoding throughout; or in UTF-8 by the code page of the
// answers, on Windows, where every other part of a note (a Windows path, a
// configuration's line) is Unicode.
#include <optional>
#include <string>
#include <string_view>

#include "console/CodePage.h"

namespace meridox {

class NoteText {
public:
    // DOS texts as their bytes.
    NoteText() = default;
    // DOS texts in UTF-8 from this code page.
    explicit NoteText(CodePage codePage) : codePage_(codePage) {}

    std::string operator()(std::string_view dosText) const {
        return codePage_ ? codePage_->utf8(dosText) : std::string(dosText);
    }

private:
    std::optional<CodePage> codePage_;
};

}  // namespace meridox
