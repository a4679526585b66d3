/*
 * Checks the splash and title screens as they stand when each waits for its key, and then the
 * colour pair each leaves in force. That pair matters because the next screen clears in it: the
 * splash leaves 3/0, and the title test starts from the same pair.
 */
#include "screens/OpeningScreens.h"

#include <gtest/gtest.h>

#include "support/ScreenPieces.h"
#include "support/ScriptedHost.h"

namespace meridox {
namespace {

using test::expectSpan;
using test::ScriptedHost;

// Blink is off unless asked for, as it is for the splash prompt.
constexpr std::uint8_t attr(int fg, int bg, bool blink = false) { return Attribute::make(fg, bg, blink); }

TEST(OpeningScreens, SplashShowsLogoMakerLineAndBlinkingPrompt) {
    ScriptedHost host;
    TextConsole console(host);
    host.type("x");
    showSplashScreen(console);
    ASSERT_EQ(host.waits(), 1);
    const auto& cells = host.waitFrames()[0].cells;
    expectSpan(cells, 5, 33, "\xDB             \xDB", attr(9, 0));
    expectSpan(cells, 16, 34, std::string(13, '\xDF'), attr(9, 0));
    // The maker line starts in column 17, its 16 leading blanks in white too.
    expectSpan(cells, 18, 1, std::string(16, ' ') + "Quorvex Systems International, Inc. Presents...", attr(15, 0));
    // The 16 blanks and 47 characters of text end in column 63, leaving 17 columns that must be
    // empty.
    EXPECT_EQ(test::rowText(cells, 18).substr(63), std::string(17, ' '));
    expectSpan(cells, 22, 1, "Press any key to continue...", attr(15, 1, true));
    for (int r : {1, 4, 17, 19, 21, 23, 24, 25}) EXPECT_EQ(test::rowText(cells, r), std::string(80, ' ')) << r;
    EXPECT_EQ(test::penInForce(console, host), attr(3, 0));
}

TEST(OpeningScreens, TitleLinesCentredInTheirColours) {
    ScriptedHost host;
    TextConsole console(host);
    // Without this the check of cell 1,1 below would not see the pair that the splash hands over.
    console.setColour(3, 0);  // as the splash screen leaves it
    host.type("x");
    showTitleScreen(console);
    const auto& cells = host.waitFrames().at(0).cells;
    // The leading blanks are part of the written line and so carry its colour. Seven letters leave
    // 73 columns, and half of that, 36.5, rounds to the even 36.
    expectSpan(cells, 9, 1, std::string(36, ' ') + "MERIDOX", attr(10, 0));
    expectSpan(cells, 11, 1, std::string(34, ' ') + "Version 2.0", attr(4, 0));
    expectSpan(cells, 13, 1, std::string(10, ' ') + "File Set-up Program for Wildcat and Other BBS door programs.",
               attr(9, 0));
    expectSpan(cells, 15, 1, std::string(16, ' ') + "Used to create generic door program .BAT files.", attr(15, 0));
    // The prompt is written in four pieces that meet without gaps, at columns 1, 7, 15 and 26.
    expectSpan(cells, 22, 1, "Press ", attr(15, 0));
    expectSpan(cells, 22, 7, "any key ", attr(10, 0));
    expectSpan(cells, 22, 15, "to continue", attr(15, 0));
    expectSpan(cells, 22, 26, "...", attr(9, 0));
    // The clear was black in the pair the splash screen left.
    EXPECT_EQ(cells.at(1, 1).attr, attr(3, 0));
    EXPECT_EQ(test::penInForce(console, host), attr(9, 0));
}

}  // namespace
}  // namespace meridox
