// SPDX-License-Identifier: MIT
// The program's command line: comma-separated tokens naming either views to open
// ("2,/a.tif,/b.tif"), a project to run unattended ("BatchMode,/p/job.ini"), or a
// project to look at without a window ("Simulate,/p/job.ini,12.5,/p/eye.png",
// "ExportPdf,/p/job.ini,/p/job.pdf,A4").
#pragma once

#include <string>
#include <vector>

namespace lenticor {

/// The command line (without the program path) split at commas; empty tokens are dropped.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

/// Joins the program's arguments with spaces into the one command-line string the tokens
/// are cut from, so a path with spaces, split by the shell, comes back whole.
std::string JoinArguments(int argc, const char* const* argv);

/// The headless forms that interlace a project and then look at the print.
enum class LookForm {
    none,
    simulate,  ///< "Simulate,PROJECT,ANGLE,PICTURE[,LPI]": the eye's picture through the sheet
    exportPdf, ///< "ExportPdf,PROJECT,PDF[,PAPER]": the print on a PDF page at its physical size
};

/// What the tokens ask for.
struct CommandLineRequest {
    /// Views to open, in the given order: tokens 1..count where count is token 0 read
    /// as an integer (C rules: "BatchMode" reads as 0).
    std::vector<std::string> viewPaths;
    /// True for exactly two tokens whose first is "BatchMode" (compared with case).
    bool batchMode = false;
    /// The project of batch mode and of the look forms.
    std::string projectPath;
    /// Simulate or ExportPdf (compared with case) with their number of tokens.
    LookForm look = LookForm::none;
    /// The tokens after the project: ANGLE, PICTURE[, LPI] or PDF[, PAPER].
    std::vector<std::string> lookArguments;
};

/// Reads the tokens. A count larger than the tokens present opens the tokens present;
/// a negative count opens nothing.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& tokens);

} // namespace lenticor
