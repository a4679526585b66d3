#pragma once
// The lines an operator types in one run, as typed: the menu's choice, each
// question of the form, the confirmation. The scripted runs and the runs
// typed into the real program both take them. Header only.
#include <string>
#include <vector>

#include "support/TypicalRun.h"

namespace meridox::test {

// Those of the typical run unless changed. multiNode and nodeCount hold
// every line typed for them, refused ones first; the node count is asked
// (and typed) only when the last multi-node line is Y.
struct TypedLines {
    std::string menu = typical::kMenuChoice;
    std::string batchName = typical::kBatchName;
    std::string doorPath = typical::kDoorPath;
    std::string boardPath = typical::kBoardPath;
    std::vector<std::string> multiNode{typical::kMultiNode};
    std::vector<std::string> nodeCount{typical::kNodeCount};
    std::string exeName = typical::kExeName;
    std::string cfgName = typical::kCfgName;
    std::string confirm = typical::kConfirm;

    // Whether the form asks for the node count: the last multi-node line,
    // blanks left out, is Y.
    bool asksNodeCount() const {
        std::string last = multiNode.empty() ? std::string() : multiNode.back();
        std::erase(last, ' ');
        return last == "y" || last == "Y";
    }
};

// The lines of one pass of the form, question after question.
inline std::vector<std::string> formLines(const TypedLines& lines) {
    std::vector<std::string> out{lines.batchName, lines.doorPath, lines.boardPath};
    out.insert(out.end(), lines.multiNode.begin(), lines.multiNode.end());
    if (lines.asksNodeCount()) out.insert(out.end(), lines.nodeCount.begin(), lines.nodeCount.end());
    out.push_back(lines.exeName);
    out.push_back(lines.cfgName);
    return out;
}

}  // namespace meridox::test
