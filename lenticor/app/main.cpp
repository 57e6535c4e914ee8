// SPDX-License-Identifier: MIT
// The lenticor program. Without arguments, or with "<count>,<view 1>,...", it opens the
// main dialog (with those views); "BatchMode,<project.ini>" interlaces a saved project
// unattended, never creates a window, and exits 0 only when the print was written;
// "Simulate,..." and "ExportPdf,..." interlace a project headless and write what an eye
// sees through the sheet, or the print on a PDF page; "--help" prints the usage.
#include "core/ui_service.h"
#include "platform/freeimage_handles.h"
#include "platform/guarded_main.h"
#include "platform/settings_store.h"
#include "platform/tiff_handles.h"
#include "qt_print/headless_printing.h"
#include "session/entry_form.h"
#include "ui/lenticor_dlg.h"
#include "workspace/settings.h"

#include <QApplication>
#include <QIcon>
#include <iostream>

namespace {

using namespace lenticor;

int run(int argc, char** argv) {
    platform::installFreeImageMessageHandler();
    platform::routeTiffErrorsToThreadMessages();
    platform::SettingsStore store{std::string(kProgramName)};

    const ProgramEntry entry = ChooseEntry(argc, argv);
    if (entry.form == EntryForm::help) {
        std::cout << kProgramHelp;
        return 0;
    }
    if (entry.form == EntryForm::batch) {
        HeadlessUiService ui;
        HeadlessPrinting printing; // a Qt application only when the project asks to print
        return RunBatchForm(entry.request, store, SettingsFilePath(true), ui,
                            [&printing](const LenticorSession& session, UiService& out) {
                                return printing.print(session, out);
                            });
    }
    if (entry.form == EntryForm::look) {
        HeadlessUiService ui;
        HeadlessPrinting printing; // a Qt application only when a PDF page is written
        return RunLookForm(
            entry.request, store, SettingsFilePath(true), ui,
            [&printing](const LenticorSession& session, int paper, const std::filesystem::path& path,
                        UiService& out) { return printing.exportPdf(session, paper, path, out); });
    }
    QApplication application(argc, argv);
    // Desktops match the window to its menu entry and take the installed icon.
    QGuiApplication::setDesktopFileName("org.quillon.Lenticor");
    QApplication::setWindowIcon(QIcon::fromTheme("org.quillon.Lenticor"));
    CLenticorDlg window(store, MainDialogSetup::forProgram({}, {}), entry.request);
    window.exec();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return platform::runGuarded("lenticor", [&] { return run(argc, argv); });
}
