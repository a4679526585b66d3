#pragma once
// Typing one pass of the door settings form on the scripted host.
#include <string>
#include <vector>

#include "support/ScriptedHost.h"

namespace meridox::test {

// The lines typed on one pass, question by question. multiNode and nodeCount
// hold every line typed for them, refused ones first.
struct FormPass {
    std::string batchName = "doorx";
    std::string doorPath = "d:\\wc30\\doors\\qx";
    std::string boardPath = "d:\\wc30";
    std::vector<std::string> multiNode{"y"};
    std::vector<std::string> nodeCount{"4"};
    std::string exeName = "qx";
    std::string cfgName = "qx";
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
