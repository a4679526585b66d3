#pragma once
// The batch files of the two worked examples, as the tests expect them.
#include <string_view>

namespace meridox::test {

// Wildcat 1.xx/2.xx, one node: QXDOOR.BAT, 58 bytes.
inline constexpr std::string_view kExampleOneFile =
    "@ECHO OFF\r\nC:\r\nCD\\WC\\DOORS\\QX\r\nQX QX.CFG\r\nC:\r\nCD\\WC\r\nCAT\r\n";
// Wildcat 3.xx, four nodes (the typical run): DOORX.BAT, 69 bytes.
inline constexpr std::string_view kExampleTwoFile =
    "@ECHO OFF\r\nD:\r\nCD\\WC30\\DOORS\\QX\r\nQX QX%WCNODEID%.CFG\r\nD:\r\nCD\\WC30\r\n\r\n";

}  // namespace meridox::test
