// SPDX-License-Identifier: MIT
#include "workspace/command_line.h"

#include "platform/ini_file.h"

#include <algorithm>

namespace lenticor {

// Scans comma to comma: a missing comma clamps to the end, so the last piece is cut there and
// start then passes the end, which stops the loop. A piece is kept only when the comma lies past
// start, so "2,,/a.tif," gives "2" and "/a.tif", and an empty line gives no tokens.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start <= commandLine.size()) {
        const std::size_t comma = std::min(commandLine.find(',', start), commandLine.size());
        if (comma > start) tokens.push_back(commandLine.substr(start, comma - start));
        start = comma + 1;
    }
    return tokens;
}

// argv[0], the program path, is skipped, so argc of 1 or less gives an empty string.
std::string JoinArguments(int argc, const char* const* argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) joined += ' ';
        joined += argv[i];
    }
    return joined;
}

// Batch mode does not return here: "BatchMode" matches neither look form and falls through to the
// view count. The look forms return early, so they never fill viewPaths.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& tokens) {
    CommandLineRequest request;
    if (tokens.empty()) return request;
    if (tokens.size() == 2 && tokens[0] == "BatchMode") {
        request.batchMode = true;
        request.projectPath = tokens[1];
    }
    const bool simulate = tokens[0] == "Simulate" && (tokens.size() == 4 || tokens.size() == 5);
    const bool exportPdf = tokens[0] == "ExportPdf" && (tokens.size() == 3 || tokens.size() == 4);
    if (simulate || exportPdf) {
        request.look = simulate ? LookForm::simulate : LookForm::exportPdf;
        request.projectPath = tokens[1];
        request.lookArguments.assign(tokens.begin() + 2, tokens.end());
        return request;
    }
    // The view count is read even in batch mode ("BatchMode" reads as 0 views).
    const int count = platform::IniFile::parseInt(tokens[0]);
    // Example: "2,/a.tif,/b.tif,/c.tif" opens /a.tif and /b.tif; "5,/a.tif" stops at the last
    // token and opens /a.tif.
    for (int i = 1; i <= count && static_cast<std::size_t>(i) < tokens.size(); ++i)
        request.viewPaths.push_back(tokens[static_cast<std::size_t>(i)]);
    return request;
}

} // namespace lenticor
