// SPDX-License-Identifier: MIT
// lumivex: the program. The window is not part of this build; the headless Process
// run loads a project and writes its print:
//   lumivex --process PROJECT.fpf --output OUT.tif [--strategy memory|streaming]
// Questions take their default answers, messages go to standard error, and the exit
// code is 0 only when the output was written.
#include "engine/finishing.h"
#include "engine/output_check.h"
#include "engine/process.h"
#include "io/language.h"
#include "io/save.h"
#include "io/ui_service.h"
#include "project/project_file.h"
#include "project/shell_association.h"

#include <platform/freeimage_handles.h>
#include <platform/guarded_main.h>
#include <platform/tiff_handles.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: lumivex --process PROJECT --output OUT.tif [--strategy memory|streaming]\n"
    "       lumivex PROJECT   (opens the project in the window)\n";

struct CommandLine {
    std::filesystem::path project;
    std::filesystem::path output;
    lumivex::Strategy strategy = lumivex::Strategy::Auto;
    bool headless = false;
};

std::optional<CommandLine> parse(int argc, char** argv) {
    CommandLine line;
    if (argv[1] == nullptr || argv[1][0] != '-') {
        // The form the desktop's project association starts: a project path alone.
        if (const auto project = lumivex::projectFromCommandLine(argc, argv)) {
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
            line.strategy = value == "memory" ? lumivex::Strategy::InMemory : lumivex::Strategy::Streaming;
        } else {
            return std::nullopt;
        }
    }
    if (!line.headless || line.project.empty() || line.output.empty()) return std::nullopt;
    return line;
}

int runHeadless(const CommandLine& line) {
    lumivex::HeadlessUiService ui;
    lumivex::loadLanguageLibrary(ui);
    auto project = lumivex::loadProject(line.project, ui);
    if (!project || project->cancelled) {
        std::cerr << "lumivex: the project " << line.project << " could not be loaded\n";
        return 1;
    }
    if (project->entries.size() < 2) {
        // The Process button is only enabled with more than one entry in the list.
        std::cerr << "lumivex: Process needs more than one entry in the file list\n";
        return 1;
    }
    lumivex::SettingsRecord settings = project->settings;
    std::vector<lumivex::ImageEntry> list = std::move(project->entries);
    const std::filesystem::path output = std::filesystem::absolute(line.output);
    // The output replaces its file only once it is complete; it must not replace what the run reads.
    if (const auto input =
            lumivex::inputReplacedByOutput(output, settings.colorSeparations != 0, list, line.project)) {
        std::cerr << "lumivex: the output " << output << " would replace the input " << *input
                  << "; nothing was written\n";
        return 1;
    }
    lumivex::ProcessContext context(ui, settings, list);
    context.selected = project->selected;
    context.outputPath = output;
    context.strategy = line.strategy;
    ui.setSavePath(output);
    int result = lumivex::runProcess(context);
    // A headless run always keeps its result: an in-memory output not saved by the
    // automatic Save is saved now.
    lumivex::RunResult& kept = context.result;
    if (result == 0 && kept.outputInMemory && kept.writtenPath.empty() &&
        !lumivex::saveOutput(kept, output, ui))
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

int run(int argc, char** argv) {
    platform::silenceTiffGlobalHandlers();
    platform::installFreeImageMessageHandler();
    const auto line = parse(argc, argv);
    if (!line) {
        std::cerr << kUsage;
        return 2;
    }
    if (!line->headless) {
        std::cerr << "lumivex: the window is not available in this build; use --process "
                  << line->project.string() << " --output OUT.tif\n";
        return 2;
    }
    return runHeadless(*line);
}

} // namespace

int main(int argc, char** argv) {
    return platform::runGuarded("lumivex", [&] { return run(argc, argv); });
}
