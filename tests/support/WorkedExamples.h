#pragma once
// The two worked examples: what the operator types, the answers the
// confirmation hands to the batch writer, and the batch file. The second is
// the typical run (TypicalRun.h). Header only.
#include <string_view>

#include "answers/SetupAnswers.h"
#include "support/TypedLines.h"

namespace meridox::test {

// Wildcat 1.xx/2.xx, one node: QXDOOR.BAT, 58 bytes.
inline constexpr std::string_view kExampleOneFile =
    "@ECHO OFF\r\nC:\r\nCD\\WC\\DOORS\\QX\r\nQX QX.CFG\r\nC:\r\nCD\\WC\r\nCAT\r\n";
// Wildcat 3.xx, four nodes (the typical run): DOORX.BAT, 69 bytes.
inline constexpr std::string_view kExampleTwoFile =
    "@ECHO OFF\r\nD:\r\nCD\\WC30\\DOORS\\QX\r\nQX QX%WCNODEID%.CFG\r\nD:\r\nCD\\WC30\r\n\r\n";

// The first worked example as typed: the same door on a board of the menu's
// choice 1 in C:\WC, multi-node with a count of 1.
inline TypedLines exampleOneLines() {
    TypedLines lines;
    lines.menu = "1";
    lines.batchName = "qxdoor";
    lines.doorPath = "c:\\wc\\doors\\qx";
    lines.boardPath = "c:\\wc";
    lines.multiNode = {"y"};
    lines.nodeCount = {"1"};
    return lines;
}

// Its answers as the confirmation leaves them.
inline SetupAnswers exampleOneAnswers() {
    SetupAnswers a;
    a.boardVersion = "1";
    a.batchName = "QXDOOR.BAT";
    a.doorPath = "C:\\WC\\DOORS\\QX";
    a.boardPath = "C:\\WC";
    a.multiNode = "Y";
    a.nodeCount = "1";
    a.exeName = "QX";
    a.cfgName = "QX";
    return a;
}

}  // namespace meridox::test
