// SPDX-License-Identifier: MIT
// The command line: comma tokens, the view-list form, batch mode and the look forms.
#include "workspace/command_line.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

// Each case feeds a whole line through SplitCommandLine and then ParseCommandLine. A leading count
// takes that many later tokens as views, so "1,/a.tif,/b.tif" keeps only /a.tif, and "5,/a.tif"
// yields the one path present. A negative count yields none.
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
    // The streamed command line labels any failing expectation, since the table rows carry no
    // names of their own.
    for (const auto& c : cases) {
        const CommandLineRequest request = ParseCommandLine(SplitCommandLine(c.commandLine));
        EXPECT_EQ(request.viewPaths, c.views) << c.commandLine;
        EXPECT_EQ(request.batchMode, c.batch) << c.commandLine;
        EXPECT_EQ(request.projectPath, c.project) << c.commandLine;
    }
}

// Simulate and ExportPdf take the project from the second token and keep every later token as
// text, so "-7.5" stays a string. Plain BatchMode gives no look form and no arguments.
TEST(CommandLine, LookFormsTakeTheProjectAndTheirArguments) {
    const struct {
        std::string line;
        LookForm look;
        std::string project;
        std::vector<std::string> arguments;
    } cases[] = {
        {"Simulate,/p/job.ini,-7.5,/p/eye.png", LookForm::simulate, "/p/job.ini", {"-7.5", "/p/eye.png"}},
        {"Simulate,/p/job.ini,0,/p/eye.png,60.2",
         LookForm::simulate,
         "/p/job.ini",
         {"0", "/p/eye.png", "60.2"}},
        {"ExportPdf,/p/job.ini,/p/a.pdf,letter", LookForm::exportPdf, "/p/job.ini", {"/p/a.pdf", "letter"}},
        {"BatchMode,/p/job.ini", LookForm::none, "/p/job.ini", {}},
    };
    for (const auto& c : cases) {
        const CommandLineRequest request = ParseCommandLine(SplitCommandLine(c.line));
        EXPECT_EQ(request.look, c.look) << c.line;
        EXPECT_EQ(request.projectPath, c.project) << c.line;
        EXPECT_EQ(request.lookArguments, c.arguments) << c.line;
        // No look form is also read as a view list, BatchMode included.
        EXPECT_TRUE(request.viewPaths.empty()) << c.line;
    }
}

// argv[0] is the program name and is left out. The rest are joined with single spaces, which
// rebuilds a project path split at its space.
TEST(CommandLine, ArgumentsJoinIntoOneLine) {
    const char* argv[] = {"lenticor", "BatchMode,/my", "projects/job.ini"};
    EXPECT_EQ(JoinArguments(3, argv), "BatchMode,/my projects/job.ini");
    const CommandLineRequest request = ParseCommandLine(SplitCommandLine(JoinArguments(3, argv)));
    EXPECT_TRUE(request.batchMode);
    EXPECT_EQ(request.projectPath, "/my projects/job.ini");
    // A count of 1 leaves only the program name, so nothing is joined.
    EXPECT_EQ(JoinArguments(1, argv), "");
}

} // namespace
} // namespace lenticor
