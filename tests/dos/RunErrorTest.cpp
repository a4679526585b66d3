// The report of a fatal run-time error: each number's message, the module
// and the address, which tells the raising places apart.
#include "dos/RunError.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "dos/FileReplace.h"

namespace meridox {
namespace {

TEST(RunErrorReport, MessageModuleAndLocationFormat) {
    const struct {
        int number;
        const char* message;
    } cases[] = {{5, "Illegal function call"}, {25, "Device fault"},     {57, "Device I/O error"},
                 {61, "Disk full"},             {64, "Bad file name"},    {67, "Too many files"},
                 {68, "Device unavailable"},    {70, "Permission denied"}, {71, "Disk not ready"},
                 {72, "Disk-media error"},      {75, "Path/File access error"}, {76, "Path not found"}};
    for (const auto& c : cases) {
        const RunError error(c.number, RaiseSite::NameCheck);
        const std::string report = runErrorReport(error);
        EXPECT_TRUE(std::regex_match(report, std::regex(std::string(c.message) +
                                                        " in module KELDRIN  at address [0-9A-F]{4}:[0-9A-F]{4}")))
            << report;
    }
}

// Where the file layer failed shows in the address: every step has its own,
// none is the name check's, and the same failure reads the same each time.
TEST(RunErrorReport, TheFileLayersStepsAreToldApartByTheirAddresses) {
    const FileStep steps[] = {FileStep::Look,  FileStep::List,  FileStep::Lock, FileStep::Create, FileStep::Write,
                              FileStep::Flush, FileStep::Keep, FileStep::Close, FileStep::Replace, FileStep::Remove};
    const auto raisedAt = [](FileStep step) {
        try {
            raiseFileFault(step, FileFault::Refused);
        } catch (const RunError& error) {
            EXPECT_EQ(error.number(), kPathFileAccessError);
            return error.location();
        }
        return std::string();
    };
    std::set<std::string> seen{RunError(kBadFileName, RaiseSite::NameCheck).location()};
    for (const FileStep step : steps) {
        const std::string location = raisedAt(step);
        EXPECT_TRUE(std::regex_match(location, std::regex("0B6C:[0-9A-F]{4}"))) << location;
        EXPECT_TRUE(seen.insert(location).second) << location << " is another place's";
        EXPECT_EQ(raisedAt(step), location);
    }
}

}  // namespace
}  // namespace meridox
