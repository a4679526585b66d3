#pragma once
// Typing one pass of the door settings form on the scripted host.
#include "support/ScriptedHost.h"
#include "support/TypedLines.h"

namespace meridox::test {

using FormPass = TypedLines;

inline void typePass(ScriptedHost& host, const FormPass& pass) {
    for (const auto& line : formLines(pass)) host.line(line);
}

}  // namespace meridox::test
