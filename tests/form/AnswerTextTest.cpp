/*
 * Runs stripExtension over one table of answers and extensions. An extension goes only when the
 * text ends in it exactly, case included, and at least one character is left in front.
 */
#include "form/AnswerText.h"

#include <gtest/gtest.h>

namespace meridox {
namespace {

TEST(StripExtension, RemovesOneTrailingExtensionWhenSomethingStandsBeforeIt) {
    struct Case {
        std::string_view answer;
        std::string_view extension;
        std::string_view want;
    };
    // Only the end of the text counts: QX.EXE.COM keeps its .EXE when .EXE is asked for, and the
    // blank ending "QX.CFG " protects .CFG.
    const Case cases[] = {
        {"DOORX", ".BAT", "DOORX"},
        {"DOORX.BAT", ".BAT", "DOORX"},
        {"X.BAT", ".BAT", "X"},
        {".BAT", ".BAT", ".BAT"},  // only the extension: stays whole
        {"A.BAT.BAT", ".BAT", "A.BAT"},
        {"DOORXBAT", ".BAT", "DOORXBAT"},
        {"DOORX.BA", ".BAT", "DOORX.BA"},
        {"", ".BAT", ""},
        {"doorx.bat", ".BAT", "doorx.bat"},  // case matters: answers arrive upper-cased
        {"QX.EXE", ".EXE", "QX"},
        {"QX.EXE.COM", ".EXE", "QX.EXE.COM"},
        {"QX.EXE.COM", ".COM", "QX.EXE"},
        {".COM", ".COM", ".COM"},
        {"QX.CFG", ".CFG", "QX"},
        {"QX.INI", ".CFG", "QX.INI"},
        {"QX.CFG ", ".CFG", "QX.CFG "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stripExtension(c.answer, c.extension), c.want) << '"' << c.answer << "\" " << c.extension;
    }
}

}  // namespace
}  // namespace meridox
