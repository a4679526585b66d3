#pragma once
// The typical run, the second worked example: a Wildcat 3.xx board (the
// menu's choice 2) of four nodes in D:\WC30, and the door QX in
// D:\WC30\DOORS\QX started by DOORX.BAT. Its batch file is kExampleTwoFile
// (WorkedExamples.h). Header only: its users link the answers record.
#include <string_view>
#include <vector>

#include "answers/SetupAnswers.h"

namespace meridox::test::typical {

// The lines the operator types, as typed.
inline constexpr char kMenuChoice[] = "2";
inline constexpr char kBatchName[] = "doorx";
inline constexpr char kDoorPath[] = "d:\\wc30\\doors\\qx";
inline constexpr char kBoardPath[] = "d:\\wc30";
inline constexpr char kMultiNode[] = "y";
inline constexpr char kNodeCount[] = "4";
inline constexpr char kExeName[] = "qx";
inline constexpr char kCfgName[] = "qx";
inline constexpr char kConfirm[] = "y";

// All of them in the order they are asked for: the menu, the form, the
// confirmation.
inline const std::vector<std::string_view> kLines{kMenuChoice, kBatchName, kDoorPath, kBoardPath, kMultiNode,
                                                  kNodeCount,  kExeName,   kCfgName,  kConfirm};

// The answers as one pass of the form stores them.
inline SetupAnswers formAnswers() {
    SetupAnswers answers;
    answers.batchName = "DOORX";
    answers.doorPath = "D:\\WC30\\DOORS\\QX";
    answers.boardPath = "D:\\WC30";
    answers.multiNode = "Y";
    answers.nodeCount = "4";
    answers.exeName = "QX";
    answers.cfgName = "QX";
    return answers;
}

// The answers as the confirmation hands them to the batch writer: the
// menu's board version and the batch name with ".BAT".
inline SetupAnswers confirmedAnswers() {
    SetupAnswers answers = formAnswers();
    answers.boardVersion = "2";
    answers.batchName = "DOORX.BAT";
    return answers;
}

}  // namespace meridox::test::typical
