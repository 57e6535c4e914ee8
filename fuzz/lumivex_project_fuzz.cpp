// SPDX-License-Identifier: MIT
// Lumivex projects (".fpf", ".f3d"): any bytes loaded as a project (missing pictures
// loaded without checking), then stored again and loaded back with the same entries.
#include "fuzz_support.h"
#include "io/ui_service.h"
#include "project/project_file.h"

namespace {

class QuietUi : public lumivex::UiService {
public:
    void message(const std::string&, const std::string&, lumivex::Icon) override {}
    lumivex::Answer ask(const std::string&, const std::string&, lumivex::Icon, lumivex::Buttons,
                        lumivex::Answer defaultAnswer) override {
        return defaultAnswer;
    }
    std::optional<int> choose(const lumivex::ChoiceSpec&) override { return 2; } // load without checking
    std::optional<std::filesystem::path> saveFile(const lumivex::FileDialogSpec&) override { return {}; }
    std::optional<std::filesystem::path> openFile(const lumivex::FileDialogSpec&) override { return {}; }
    void status(const std::string&) override {}
    void progress(int, int) override {}
    bool pump() override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumivex;
    QuietUi ui;
    const auto path = fuzz::inputFile(data, size, "project.fpf");
    auto project = loadProject(path, ui);
    if (!project) return 0;
    const auto again = fuzz::workFolder() / "again.fpf";
    if (!saveProject(again, project->settings, project->entries, project->selected, ui)) return 0;
    const auto reloaded = loadProject(again, ui);
    if (!reloaded || reloaded->entries.size() != project->entries.size()) __builtin_trap();
    return 0;
}
