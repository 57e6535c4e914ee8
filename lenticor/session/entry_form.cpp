// SPDX-License-Identifier: MIT
// The program's entry forms.
#include "session/entry_form.h"

#include "core/strings.h"
#include "session/main_dialog.h"
#include "workspace/settings.h"

namespace lenticor {

ProgramEntry ChooseEntry(int argc, const char* const* argv) {
    ProgramEntry entry;
    entry.request = ParseCommandLine(SplitCommandLine(JoinArguments(argc, argv)));
    entry.form = entry.request.batchMode ? EntryForm::batch : EntryForm::window;
    return entry;
}

int RunBatchForm(const CommandLineRequest& request, platform::SettingsStore& languageStore,
                 const std::filesystem::path& settingsFile, UiService& ui, const BatchPrintStep& print) {
    const int language = StartupLanguage(languageStore);
    SetLanguage(language);
    Workspace workspace;
    StartWorkspace(workspace, ui, request, settingsFile);
    const int exitCode = RunBatch(workspace, request.projectPath, ui, print);
    WriteLanguage(languageStore, language);
    return exitCode;
}

} // namespace lenticor
