// SPDX-License-Identifier: MIT
// The main window on the offscreen platform: Process and Save from its buttons write
// what the headless run writes, a run keeps the window from closing, drops of projects
// and pictures, names of the controls and the commands that other dialogs register,
// German captions, and the Cancel of a progress window.
#include "io/dialog_texts.h"
#include "io/language.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "program_runner.h"
#include "project/project_file.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/qt_ui_service.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

class MainWindowTest : public testing::QtApplicationTest {
protected:
    template <class Widget = QAbstractButton> static Widget* control(QWidget& window, int id) {
        return testing::control<Widget>(window, id);
    }

    static QStringList lines(MainWindow& window) {
        QStringList shown;
        auto* list = control<QListWidget>(window, ids::kFileList);
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        return shown;
    }
};

// The scripted person, who also tries to close the window while the run pumps.
class ImpatientUi : public ScriptedUi {
public:
    MainWindow* window = nullptr;
    bool triedToClose = false;
    bool closed = false;
    bool controlsEnabled = true;

    bool pump() override {
        if (window && !triedToClose) {
            triedToClose = true;
            closed = window->close();
            controlsEnabled = window->centralWidget()->isEnabled() || window->menuBar()->isEnabled();
        }
        return ScriptedUi::pump();
    }
};

std::filesystem::path writeProject(const TempFolder& folder, const SettingsRecord& settings,
                                   const std::vector<std::filesystem::path>& pictures,
                                   const std::string& name) {
    std::vector<ImageEntry> entries;
    for (const auto& picture : pictures)
        entries.emplace_back(picture.string());
    const auto project = folder / name;
    std::ofstream(project, std::ios::binary) << projectBytes(settings, entries, 0, project);
    return project;
}

TEST_F(MainWindowTest, ProcessAndSaveFromTheWindowWriteWhatTheHeadlessRunWrites) {
    struct Case {
        const char* what;
        bool inMemory;
    };
    for (const Case& c : {Case{"streamed", false}, Case{"in memory, then Save", true}}) {
        TempFolder folder;
        SettingsRecord settings = c.inMemory ? testing::inMemoryFlipSettings() : testing::smallFlipSettings();
        settings.autoSave = 0;
        const auto project =
            writeProject(folder, settings, testing::markedPicturePaths(folder, {16, 16, 16}), "job.fpf");
        const auto fromWindow = folder / "window.tif";

        ImpatientUi ui;
        MainDialogModel model{Session{}};
        MainWindow window(model, ui);
        ui.window = &window;
        ASSERT_TRUE(model.openProject(project, ui));
        window.refresh();
        if (!c.inMemory) ui.savePaths.push_back(fromWindow); // asked before the rows are written
        control(window, ids::kProcess)->click();
        EXPECT_TRUE(ui.triedToClose) << c.what;
        EXPECT_FALSE(ui.closed) << c.what << ": the window closed during the run";
        EXPECT_FALSE(ui.controlsEnabled) << c.what << ": the controls stayed enabled during the run";
        EXPECT_TRUE(control(window, ids::kAdd)->isEnabled()) << c.what;
        ASSERT_EQ(control(window, ids::kSave)->isEnabled(), c.inMemory) << c.what;
        if (c.inMemory) {
            ui.savePaths.push_back(fromWindow);
            control(window, ids::kSave)->click();
        }
        EXPECT_TRUE(ui.messages.empty()) << c.what << ": " << ui.messages.front().text;

        const auto headless = folder / "headless.tif";
        // With no display at all: the headless form never starts Qt's windowing.
        const auto outcome =
            testing::runProgram("--process '" + project.string() + "' --output '" + headless.string() + "'",
                                folder, "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY");
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        const std::string written = testing::readBytes(fromWindow);
        EXPECT_FALSE(written.empty()) << c.what;
        EXPECT_TRUE(written == testing::readBytes(headless)) << c.what;
    }
}

TEST_F(MainWindowTest, DropsInsertPicturesOrOpenTheProject) {
    TempFolder folder;
    const auto pictures = testing::markedPicturePaths(folder, {16, 16, 16});
    SettingsRecord threeD = SettingsRecord::defaults();
    threeD.modeFlags = kMode3d | kModeFlip;
    const auto project = writeProject(folder, threeD, {pictures[2], pictures[0]}, "scene.f3d");

    ScriptedUi ui;
    Session session;
    session.working = testing::smallFlipSettings();
    MainDialogModel model(std::move(session));
    MainWindow window(model, ui);
    auto drop = [&window](const std::vector<std::filesystem::path>& files) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const auto& file : files)
            urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
        mime.setUrls(urls);
        // Qt hands a drop only to a widget that accepted the drag entering it.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        return enter.isAccepted() && event.isAccepted();
    };
    auto line = [](int number, const std::filesystem::path& path) {
        return QString::number(number) + "\t" + QString::fromStdString(path.string());
    };

    EXPECT_TRUE(drop({pictures[0], pictures[1]}));
    EXPECT_EQ(lines(window), (QStringList{line(1, pictures[1]), line(2, pictures[0])}));
    EXPECT_EQ(control<QListWidget>(window, ids::kFileList)->currentRow(), 1);
    EXPECT_TRUE(control(window, ids::kProcess)->isEnabled());

    EXPECT_TRUE(drop({pictures[1], project}));
    EXPECT_EQ(lines(window),
              (QStringList{"back\t" + QString::fromStdString(pictures[2].string()), line(2, pictures[0])}));
    EXPECT_EQ(window.windowTitle(), "Lumivex! 4.3    10/15/20/30/40/50/60");
    EXPECT_TRUE(control(window, ids::kInsertAnim)->isVisibleTo(&window));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowTest, TheProjectOfTheCommandLineOpensAtTheFirstPaint) {
    TempFolder folder;
    const auto project = writeProject(folder, testing::smallFlipSettings(),
                                      testing::markedPicturePaths(folder, {16, 16}), "job.fpf");
    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    window.openProjectOnFirstPaint(project);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.list().count(), 0) << "opened before the window was painted";
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (model.list().count() == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(model.session().currentProject, project);
    EXPECT_EQ(lines(window).size(), 2);
}

TEST_F(MainWindowTest, ControlsAreNamedAndACommandIsEnabledOnceItsDialogRegisters) {
    TempFolder folder;
    ScriptedUi ui;
    Session session;
    session.working = testing::smallFlipSettings();
    MainDialogModel model(std::move(session));
    MainWindow window(model, ui);
    window.dropFiles(testing::markedPicturePaths(folder, {16, 16}));

    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->objectName().startsWith("qt_")) continue; // parts Qt adds (the menu bar's extension)
        EXPECT_TRUE(button->objectName().startsWith("ctl")) << button->text().toStdString();
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    }
    EXPECT_EQ(control<QListWidget>(window, ids::kFileList)->accessibleName(), "Files");
    EXPECT_EQ(control(window, ids::kHelpElement)->accessibleName(), "HELP");

    // Commands of dialogs not registered yet are disabled, also on their menu items.
    for (const int id : {ids::kOptionsButton, ids::kPrint, ids::kFileInfo})
        EXPECT_FALSE(control(window, id)->isEnabled()) << id;
    ASSERT_NE(window.menuAction(ids::kCalcOutput), nullptr);
    EXPECT_FALSE(window.menuAction(ids::kCalcOutput)->isEnabled());

    std::vector<int> ran;
    for (const int command : {ids::kOptions, ids::kCalcOutput, ids::kFileInformationDialog})
        window.setCommandHandler(command, [&ran, command] { ran.push_back(command); });
    EXPECT_TRUE(window.menuAction(ids::kOptions)->isEnabled());
    EXPECT_TRUE(window.menuAction(ids::kCalcOutput)->isEnabled());
    control(window, ids::kOptionsButton)->click();
    control(window, ids::kFileInfo)->click();
    window.menuAction(ids::kCalcOutput)->trigger();
    EXPECT_EQ(ran, (std::vector<int>{ids::kOptions, ids::kFileInformationDialog, ids::kCalcOutput}));

    // "&Calc Output..." follows the list: greyed when it is empty.
    control(window, ids::kClearAll)->click();
    EXPECT_FALSE(window.menuAction(ids::kCalcOutput)->isEnabled());
}

TEST_F(MainWindowTest, TheGermanLibraryGivesGermanCaptions) {
    TempFolder folder;
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        MainDialogModel model{Session{}};
        MainWindow window(model, ui);
        EXPECT_EQ(control(window, ids::kAdd)->text(), "&Hinzufügen");
        EXPECT_EQ(control(window, ids::kExit)->text(), "&Beenden");
        EXPECT_EQ(control(window, ids::kAdd)->accessibleName(), "Hinzufügen");
        EXPECT_EQ(window.popupMenu(kMenuProject)->title(), "&Projekt");
        EXPECT_EQ(control(window, ids::kHelpElement)->text(), "HILFE");
    }
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
}

TEST_F(MainWindowTest, CancelOfAProgressWindowAsksTheRunToAbortOnce) {
    QtUiService ui;
    ui.showProgress(ProgressKind::Views);
    ASSERT_NE(ui.progressWindow(), nullptr);
    for (const int bar : {1118, 1006, 1005})
        control<QWidget>(*ui.progressWindow(), bar);
    EXPECT_FALSE(ui.pump());
    control(*ui.progressWindow(), 2)->click();
    EXPECT_TRUE(ui.pump());
    EXPECT_FALSE(ui.pump());
    ui.showProgress(ProgressKind::None);
    EXPECT_EQ(ui.progressWindow(), nullptr);
}

} // namespace
} // namespace lumivex
