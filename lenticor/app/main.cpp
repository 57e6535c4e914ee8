// SPDX-License-Identifier: MIT
// The lenticor program. This build has no window yet: it runs the command-line
// forms headless. "BatchMode,<project.ini>" interlaces a saved project unattended
// and exits 0 only when the print was written; "<count>,<view>,..." loads the views
// and reports them. Messages go to standard error.
#include "core/strings.h"
#include "core/ui_service.h"
#include "platform/freeimage_handles.h"
#include "platform/guarded_main.h"
#include "platform/settings_store.h"
#include "platform/tiff_handles.h"
#include "qt_print/headless_printing.h"
#include "session/entry_form.h"
#include "session/main_dialog.h"
#include "workspace/batch.h"
#include "workspace/settings.h"

#include <cstdio>

namespace {

using namespace lenticor;

int run(int argc, char** argv) {
    platform::installFreeImageMessageHandler();
    platform::routeTiffErrorsToThreadMessages();

    platform::SettingsStore store{std::string(kProgramName)};
    const int language = StartupLanguage(store);
    SetLanguage(language);

    const ProgramEntry entry = ChooseEntry(argc, argv);
    const CommandLineRequest& request = entry.request;
    HeadlessUiService ui;
    Workspace workspace;
    StartWorkspace(workspace, ui, request, SettingsFilePath(true));

    if (entry.form == EntryForm::batch) {
        HeadlessPrinting printing; // a Qt application only when the project asks to print
        const int exitCode = RunBatch(workspace, request.projectPath, ui,
                                      [&printing](const LenticorSession& session, UiService& out) {
                                          return printing.print(session, out);
                                      });
        WriteLanguage(store, language);
        return exitCode;
    }
    if (request.viewPaths.empty()) {
        std::fprintf(stderr, "usage: lenticor BatchMode,<project.ini>\n"
                             "       lenticor <count>,<view 1>,...,<view count>\n"
                             "(this build has no window; the dialogs come later)\n");
        return 2;
    }
    const auto& views = workspace.session.viewList.views;
    for (std::size_t i = 0; i < views.size(); ++i)
        std::fprintf(stderr, "%zu %s (%d x %d)\n", i + 1, views[i].path.c_str(), views[i].width,
                     views[i].height);
    return views.size() == request.viewPaths.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return platform::runGuarded("lenticor", [&] { return run(argc, argv); });
}
