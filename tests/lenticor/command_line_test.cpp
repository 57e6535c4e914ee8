// SPDX-License-Identifier: MIT
// The command line: comma tokens, the view-list form and batch mode.
#include "workspace/command_line.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

TEST(CommandLine, FormsAndTheirMeaning) {
    const struct {
        std::string commandLine;
        std::vector<std::string> views;
        bool batch;
        std::string project;
    } cases[] = {
        {"2,/a.tif,/b.tif", {"/a.tif", "/b.tif"}, false, ""},
        {"1,/a.tif,/b.tif", {"/a.tif"}, false, ""},
        {"BatchMode,/p/job.ini", {}, true, "/p/job.ini"},
        {"batchmode,/p/job.ini", {}, false, ""},                       // compared with case: a view list of 0
        {"BatchMode,/p/job.ini,/x.tif", {}, false, ""},                // exactly two tokens
        {",,2,,/a b.tif,,/c.tif,", {"/a b.tif", "/c.tif"}, false, ""}, // empty tokens dropped
        {"5,/a.tif", {"/a.tif"}, false, ""},                           // fewer paths than the count
        {"-1,/a.tif", {}, false, ""},
        {"2abc,/a.tif,/b.tif", {"/a.tif", "/b.tif"}, false, ""}, // leading digits
        {"", {}, false, ""},
    };
    for (const auto& c : cases) {
        const CommandLineRequest request = ParseCommandLine(SplitCommandLine(c.commandLine));
        EXPECT_EQ(request.viewPaths, c.views) << c.commandLine;
        EXPECT_EQ(request.batchMode, c.batch) << c.commandLine;
        EXPECT_EQ(request.projectPath, c.project) << c.commandLine;
    }
}

TEST(CommandLine, ArgumentsJoinIntoOneLine) {
    const char* argv[] = {"lenticor", "BatchMode,/my", "projects/job.ini"};
    EXPECT_EQ(JoinArguments(3, argv), "BatchMode,/my projects/job.ini");
    const CommandLineRequest request = ParseCommandLine(SplitCommandLine(JoinArguments(3, argv)));
    EXPECT_TRUE(request.batchMode);
    EXPECT_EQ(request.projectPath, "/my projects/job.ini");
    EXPECT_EQ(JoinArguments(1, argv), "");
}

} // namespace
} // namespace lenticor
