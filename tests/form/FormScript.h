#pragma once
// Typing one pass of the door settings form on the scripted host.
#include <string>
#include <vector>

#include "support/ScriptedHost.h"
#include "support/TypicalRun.h"

namespace meridox::test {

// The lines typed on one pass, question by question, those of the typical
// run unless changed. multiNode and nodeCount hold every line typed for
// them, refused ones first.
struct FormPass {
    std::string batchName = typical::kBatchName;
    std::string doorPath = typical::kDoorPath;
    std::string boardPath = typical::kBoardPath;
    std::vector<std::string> multiNode{typical::kMultiNode};
    std::vector<std::string> nodeCount{typical::kNodeCount};
    std::string exeName = typical::kExeName;
    std::string cfgName = typical::kCfgName;
};

inline void typePass(ScriptedHost& host, const FormPass& pass) {
    host.line(pass.batchName).line(pass.doorPath).line(pass.boardPath);
    for (const auto& answer : pass.multiNode) host.line(answer);
    std::string last = pass.multiNode.empty() ? std::string() : pass.multiNode.back();
    std::erase(last, ' ');
    if (last == "y" || last == "Y") {
        for (const auto& answer : pass.nodeCount) host.line(answer);
    }
    host.line(pass.exeName).line(pass.cfgName);
}

}  // namespace meridox::test
