#pragma once
// The one record of a run's answers and of the values derived from them for
// the batch file. Every field is a code page 437 byte string, empty at first.
#include <string>

namespace meridox {

struct SetupAnswers {
    std::string boardVersion;    // "1" Wildcat 1.xx/2.xx, "2" anything else
    std::string boardChoice;     // the menu's choice, "1" to "3" ("3" a board other than Wildcat), for the notes
    std::string batchName;       // without ".BAT"; with it from the confirmation on
    std::string doorPath;        // e.g. D:\WC30\DOORS\QX
    std::string boardPath;       // e.g. D:\WC30
    std::string multiNode;       // "Y" or "N"
    std::string nodeCount;       // as typed; written only on a pass answered Y
    std::string exeName;         // without ".EXE"/".COM"
    std::string cfgName;         // without ".CFG"
    std::string doorDrive;       // derived by the batch writer
    std::string doorDir;
    std::string boardDrive;
    std::string boardDir;
    std::string restartCommand;  // "CAT" for boardVersion "1", else empty
};

}  // namespace meridox
