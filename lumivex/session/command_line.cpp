// SPDX-License-Identifier: MIT
#include "session/command_line.h"

#include "engine/finishing.h"
#include "engine/process.h"
#include "io/language.h"
#include "io/save.h"
#include "io/ui_service.h"
#include "project/project_file.h"
#include "project/shell_association.h"

#include <iostream>
#include <string>

namespace lumivex {
namespace {

// True when the run left a file at `path`, or all its separation files.
bool outputWritten(const std::filesystem::path& path, bool separations, bool cmyk) {
    std::error_code error;
    if (!separations) return std::filesystem::is_regular_file(path, error);
    for (const auto& file : separationFileNames(path, cmyk))
        if (!std::filesystem::is_regular_file(file, error)) return false;
    return true;
}

} // namespace

std::optional<CommandLine> parseCommandLine(int argc, char** argv) {
    CommandLine line;
    if (argc < 2) return line;
    if (argc == 2 && std::string(argv[1]) == "--help") {
        line.help = true;
        return line;
    }
    if (argv[1][0] != '-') {
        // The form the desktop's project association starts: a project path alone.
        if (const auto project = projectFromCommandLine(argc, argv)) {
            line.project = *project;
            return line;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (option == "--process") {
            line.project = value;
            line.headless = true;
        } else if (option == "--output") {
            line.output = value;
        } else if (option == "--strategy" && (value == "memory" || value == "streaming")) {
            line.strategy = value == "memory" ? Strategy::InMemory : Strategy::Streaming;
        } else {
            return std::nullopt;
        }
    }
    if (!line.headless || line.project.empty() || line.output.empty()) return std::nullopt;
    return line;
}

int runHeadlessProcess(const CommandLine& line) {
    HeadlessUiService ui;
    loadLanguageLibrary(ui);
    auto project = loadProject(line.project, ui);
    if (!project || project->cancelled) {
        std::cerr << "lumivex: the project " << line.project << " could not be loaded\n";
        return 1;
    }
    if (project->entries.size() < 2) {
        // The Process button is only enabled with more than one entry in the list.
        std::cerr << "lumivex: Process needs more than one entry in the file list\n";
        return 1;
    }
    SettingsRecord settings = project->settings;
    std::vector<ImageEntry> list = std::move(project->entries);
    const std::filesystem::path output = std::filesystem::absolute(line.output);
    std::error_code error;
    std::filesystem::remove(output, error); // a stale file must not pass for this run's output
    ProcessContext context(ui, settings, list);
    context.selected = project->selected;
    context.outputPath = output;
    context.strategy = line.strategy;
    ui.setSavePath(output);
    int result = runProcess(context);
    // A headless run always keeps its result: an in-memory output not saved by the
    // automatic Save is saved now.
    RunResult& kept = context.result;
    if (result == 0 && kept.outputInMemory && kept.writtenPath.empty() && !saveOutput(kept, output, ui))
        result = 1;
    const bool written =
        result == 0 && outputWritten(output, settings.colorSeparations != 0, context.geometry.firstCMYK != 0);
    if (!written) {
        std::cerr << "lumivex: nothing was written\n";
        return 1;
    }
    std::cerr << "lumivex: wrote " << output.string() << "\n";
    return 0;
}

} // namespace lumivex
