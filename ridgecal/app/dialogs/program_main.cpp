// SPDX-License-Identifier: MIT
#include "program_main.h"

#include "ridgecal10_dlg.h"
#include "ridgecal_dlg.h"

#include <QApplication>
#include <QIcon>
#include <cstring>
#include <iostream>
#include <platform/freeimage_handles.h>
#include <platform/guarded_main.h>
#include <platform/tiff_handles.h>

namespace ridgecal {
namespace {

// The per-user key is named after the executable, as the program's registry key was.
std::string executableName(const char* argv0) {
    // With an error_code, read_symlink reports failure instead of throwing; when the link cannot
    // be read, the file name of argv[0] is used instead.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(argv0) : exe).filename().string();
}

} // namespace

// The form picks the name given to runGuarded and which dialog opens; the returned value is the
// exit code.
int RidgecalMain(int argc, char** argv, ProgramForm form) {
    return platform::runGuarded(form == ProgramForm::Current ? "ridgecal" : "ridgecal-1.0", [&] {
        platform::installFreeImageMessageHandler();
        platform::silenceTiffGlobalHandlers();
        // The storage is built before any argument is looked at, so the headless command and the
        // dialog both work from the same per-user settings.
        const RidgecalStorage storage = RidgecalStorage::forProgram(executableName(argv[0]));
        // Help is printed only when "--help" is the sole argument; with more arguments it is not
        // taken as help and leads to the dialog.
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::cout << ProgramHelp(form);
            return 0;
        }
        // "--generate" must be followed by exactly one path; any other count prints the usage and
        // exits with 1, without a window.
        if (argc >= 2 && std::strcmp(argv[1], "--generate") == 0) {
            if (argc != 3) {
                std::cerr << "usage: " << argv[0] << " [--generate PATH]\n";
                return 1;
            }
            return RunGenerateCommand(form, storage, argv[2], std::cerr);
        }
        // The application object is made only after both headless paths have returned, so help and
        // generation run without a display.
        QApplication app(argc, argv);
        // Desktops match the window to its menu entry and take the installed icon.
        const char* desktopId =
            form == ProgramForm::Current ? "org.quillon.Ridgecal" : "org.quillon.Ridgecal10";
        QGuiApplication::setDesktopFileName(desktopId);
        QApplication::setWindowIcon(QIcon::fromTheme(desktopId));
        if (form == ProgramForm::Current) {
            CRidgecalDlg dialog(storage);
            // exec blocks until the dialog closes; the exit code is 0 whether it was accepted or
            // rejected.
            dialog.exec();
        } else {
            CRidgecal10Dlg dialog(storage);
            dialog.exec();
        }
        return 0;
    });
}

} // namespace ridgecal
