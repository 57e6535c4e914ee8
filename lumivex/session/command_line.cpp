// SPDX-License-Identifier: MIT
#include "session/command_line.h"

#include "engine/finishing.h"
#include "engine/output_check.h"
#include "engine/process.h"
#include "io/language.h"
#include "io/save.h"
#include "io/ui_service.h"
#include "project/project_file.h"
#include "project/shell_association.h"

#include <iostream>
#include <string>

namespace lumivex {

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
    // The output replaces its file only once it is complete; it must not replace what the run reads.
    if (const auto input =
            inputReplacedByOutput(output, settings.colorSeparations != 0, list, line.project)) {
        std::cerr << "lumivex: the output " << output << " would replace the input " << *input
                  << "; nothing was written\n";
        return 1;
    }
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
    // A file already at the output is the old print, kept when the run fails: only the
    // run's own result says whether it wrote.
    const bool written = result == 0 && !kept.writtenPath.empty();
    if (!written) {
        std::cerr << "lumivex: nothing was written\n";
        return 1;
    }
    std::cerr << "lumivex: wrote " << output.string() << "\n";
    return 0;
}

} // namespace lumivex
