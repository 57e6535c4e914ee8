// SPDX-License-Identifier: MIT
#include "ui/window_program.h"

#include "project/session.h"
#include "session/main_dialog.h"
#include "ui/animation_object_dialog.h"
#include "ui/calculator_dialog.h"
#include "ui/file_information_dialog.h"
#include "ui/file_utility_dialogs.h"
#include "ui/line_screen_test_dialog.h"
#include "ui/main_window.h"
#include "ui/menu_dialogs.h"
#include "ui/option_dialogs.h"
#include "ui/qt_translation.h"
#include "ui/qt_ui_service.h"
#include "ui/transparency_dialog.h"
#include "ui/window_process_dialogs.h"

#include <QApplication>
#include <QIcon>

namespace lumivex {

int runWindowProgram(int argc, char** argv, const std::filesystem::path& project) {
    QApplication application(argc, argv);
    // Desktops match the window to its menu entry and take the installed icon.
    QGuiApplication::setDesktopFileName("org.quillon.Lumivex");
    QApplication::setWindowIcon(QIcon::fromTheme("org.quillon.Lumivex"));
    QtUiService ui;
    MainDialogModel model(startSession(ui, true));
    int exitCode = 0;
    {
        MainWindow window(model, ui);
        ui.setWindow(&window);
        registerCalculatorCommands(window);
        registerFileInformationCommand(window);
        // An animation object's dialog (166) opens 167 on its frames, and a double click on an
        // object in 150 opens 166.
        const auto transparencyDepth = animationTransparencyOnWindow(window);
        const auto openAnimationObject = animationObjectOnWindow(window, transparencyDepth);
        registerAnimationObjectCommand(window, transparencyDepth);
        registerFileUtilityCommands(window);
        registerTransparencyCommand(window, openAnimationObject);
        registerProcessDialogs(window, transparencySettingsDialog(window, openAnimationObject));
        registerPrintCommands(window);
        registerLineScreenTestCommand(window);
        // The dialogs of the other commands register their handlers here
        // (MainWindow::setCommandHandler), and may replace the Process dialogs.
        installQtTranslation(); // Qt's own dialogs in the language of the library
        registerOptionDialogCommands(window);
        registerMenuDialogs(window, smallOptionDialogs(model.session()));
        if (!project.empty()) window.openProjectOnFirstPaint(project);
        window.show();
        exitCode = QApplication::exec();
    }
    endSession(model.session(), ui);
    return exitCode;
}

} // namespace lumivex
