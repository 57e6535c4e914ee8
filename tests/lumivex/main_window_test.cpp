// SPDX-License-Identifier: MIT
// The main window on the offscreen platform: Process and Save from its buttons write
// what the headless run writes, a run keeps the window from closing, drops of projects
// and pictures, names of the controls and the commands that other dialogs register,
// German captions, the Cancel of a progress window, and menu 141: projects and the
// recent list, the modes, the Options dialog with its units, the missing-file dialog and
// the help viewer.
#include "io/dialog_texts.h"
#include "io/language.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "program_runner.h"
#include "project/project_file.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "session/options_model.h"
#include "ui/about_box.h"
#include "ui/help_viewer.h"
#include "ui/main_window.h"
#include "ui/menu_dialogs.h"
#include "ui/option_dialogs.h"
#include "ui/options_dialog.h"
#include "ui/progress_window.h"
#include "ui/qt_ui_service.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSpinBox>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// Fixture for the offscreen Qt tests. Its helpers find controls by numeric id and read the file
// list and the recent-projects menu as strings.
class MainWindowTest : public testing::QtApplicationTest {
protected:
    // The default type is a button, so callers can click() or read isEnabled() without naming a
    // type.
    template <class Widget = QAbstractButton> static Widget* control(QWidget& window, int id) {
        return testing::control<Widget>(window, id);
    }

    // Returns the text of each file-list row. Rows read "number\tpath", as built by the drop
    // test's line helper.
    static QStringList lines(MainWindow& window) {
        QStringList shown;
        auto* list = control<QListWidget>(window, ids::kFileList);
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        return shown;
    }

    // Adds " (disabled)" to disabled items, so a single list comparison checks both the text and
    // the enabled state.
    static QStringList recentItems(MainWindow& window) {
        QStringList items;
        for (QAction* action : window.popupMenu(kMenuRecentProjects)->actions())
            items << action->text() + (action->isEnabled() ? "" : " (disabled)");
        return items;
    }
};

// The scripted person, who also tries to close the window while the run pumps.
class ImpatientUi : public ScriptedUi {
public:
    MainWindow* window = nullptr;
    bool triedToClose = false;
    bool closed = false;
    bool controlsEnabled = true;

    // Acts only on the first pump after a window is set. It records whether close() succeeded and
    // whether either the central widget or the menu bar was still enabled. It then hands on to the
    // base pump, so scripted answers still apply.
    bool pump() override {
        if (window && !triedToClose) {
            triedToClose = true;
            closed = window->close();
            controlsEnabled = window->centralWidget()->isEnabled() || window->menuBar()->isEnabled();
        }
        return ScriptedUi::pump();
    }
};

// Writes a project file holding the given settings and one entry per picture, with 0 as
// projectBytes' third argument, and returns its path.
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

// Each run goes through the window's buttons and is compared byte for byte with a separate
// command-line run of the same project. One run streams its output; the other keeps it in memory
// and writes it with Save.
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
        // Opening through the model does not update the window, so refresh() is needed before
        // clicking Process.
        ASSERT_TRUE(model.openProject(project, ui));
        window.refresh();
        if (!c.inMemory) ui.savePaths.push_back(fromWindow); // asked before the rows are written
        control(window, ids::kProcess)->click();
        // The pump hook must have fired, which proves the run pumped events while the window tried
        // to close.
        EXPECT_TRUE(ui.triedToClose) << c.what;
        EXPECT_FALSE(ui.closed) << c.what << ": the window closed during the run";
        EXPECT_FALSE(ui.controlsEnabled) << c.what << ": the controls stayed enabled during the run";
        // Add is enabled again once the run finishes. Save is enabled only when the output was
        // kept in memory.
        EXPECT_TRUE(control(window, ids::kAdd)->isEnabled()) << c.what;
        ASSERT_EQ(control(window, ids::kSave)->isEnabled(), c.inMemory) << c.what;
        if (c.inMemory) {
            ui.savePaths.push_back(fromWindow);
            control(window, ids::kSave)->click();
        }
        // Gtest evaluates the streamed message only when the check fails, and then messages is
        // non-empty, so front() has an element.
        EXPECT_TRUE(ui.messages.empty()) << c.what << ": " << ui.messages.front().text;

        const auto headless = folder / "headless.tif";
        // With no display at all: the headless form never starts Qt's windowing.
        const auto outcome =
            testing::runProgram("--process '" + project.string() + "' --output '" + headless.string() + "'",
                                folder, "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY");
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        const std::string written = testing::readBytes(fromWindow);
        // Without this check, two empty or missing files would compare equal and pass.
        EXPECT_FALSE(written.empty()) << c.what;
        EXPECT_TRUE(written == testing::readBytes(headless)) << c.what;
    }
}

TEST_F(MainWindowTest, DropsInsertPicturesOrOpenTheProject) {
    TempFolder folder;
    const auto pictures = testing::markedPicturePaths(folder, {16, 16, 16});
    SettingsRecord threeD = SettingsRecord::defaults();
    threeD.modeFlags = kMode3d | kModeFlip;
    // The project has the 3D and flip mode bits set, and its entries are pictures 2 and 0 in that
    // order.
    const auto project = writeProject(folder, threeD, {pictures[2], pictures[0]}, "scene.f3d");

    ScriptedUi ui;
    Session session;
    session.working = testing::smallFlipSettings();
    MainDialogModel model(std::move(session));
    MainWindow window(model, ui);
    // Builds file URLs in a MIME payload and sends a drag-enter and then a drop to the window. It
    // reports success only if both events were accepted.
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

    // Two pictures dropped into an empty list appear in reverse order, with the current row on the
    // second one.
    EXPECT_TRUE(drop({pictures[0], pictures[1]}));
    EXPECT_EQ(lines(window), (QStringList{line(1, pictures[1]), line(2, pictures[0])}));
    EXPECT_EQ(control<QListWidget>(window, ids::kFileList)->currentRow(), 1);
    EXPECT_TRUE(control(window, ids::kProcess)->isEnabled());

    // The picture dropped with the project is ignored. The project's entries replace the list, and
    // its mode sets the title and shows the 3D Insert Anim button.
    EXPECT_TRUE(drop({pictures[1], project}));
    EXPECT_EQ(lines(window),
              (QStringList{"back\t" + QString::fromStdString(pictures[2].string()), line(2, pictures[0])}));
    EXPECT_EQ(window.windowTitle(), "Lumivex! 4.3    10/15/20/30/40/50/60");
    EXPECT_TRUE(control(window, ids::kInsertAnim)->isVisibleTo(&window));
    EXPECT_TRUE(ui.messages.empty());
}

// Opening is deferred until the window is painted, so processing events before show() must leave
// the list empty.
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
    // Polls in 50 ms slices for up to 5 s until the project's entries appear.
    while (model.list().count() == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(model.session().currentProject, project);
    EXPECT_EQ(lines(window).size(), 2);
}

// Every button except Qt's own "qt_" parts needs a "ctl" object name and an accessible name.
// Commands stay disabled until a handler is registered for them.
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
    // Registering handlers enables both the menu actions and the buttons. The Options button runs
    // kOptions and the File Info button runs kFileInformationDialog. ran records the calls in
    // click order.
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
    // The German library is copied under the standard library name, and the program directory
    // points at the temporary folder, so the loader finds it there.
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

// A Views progress window has bars 1118, 1006 and 1005. pump() returns false until Cancel (id 2)
// is clicked, then true exactly once, then false again. ProgressKind::None removes the window.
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

// The recent list starts as a single disabled "None". Each open or save puts its project first
// with an "&n " mnemonic prefix.
TEST_F(MainWindowTest, RecentProjectsFollowOpenAndSaveAndOpenTheirProject) {
    TempFolder folder;
    const auto first = writeProject(folder, testing::smallFlipSettings(), {}, "first.fpf");
    const auto saved = folder / "R&D.fpf";
    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    EXPECT_EQ(recentItems(window), QStringList{"None (disabled)"});

    ui.openPaths = {first};
    window.menuAction(ids::kOpenProject)->trigger();
    const QString firstItem = QString::fromStdString(first.string());
    EXPECT_EQ(recentItems(window), QStringList{"&1 " + firstItem});
    ui.savePaths = {saved};
    window.menuAction(ids::kSaveProject)->trigger();
    ASSERT_TRUE(isProjectFile(saved));
    EXPECT_EQ(model.session().currentProject, saved);
    // The "&" in the file name is doubled in the menu text, so Qt shows it literally instead of
    // taking it as a mnemonic.
    const QString savedItem = QString::fromStdString(folder.path().string()) + "/R&&D.fpf";
    EXPECT_EQ(recentItems(window), (QStringList{"&1 " + savedItem, "&2 " + firstItem}));

    // commandId(1) opens the second item, firstItem, so the index counts from zero. Reopening
    // moves that project back to the top.
    window.menuAction(RecentProjects::commandId(1))->trigger();
    EXPECT_EQ(model.session().currentProject, first);
    EXPECT_EQ(recentItems(window), (QStringList{"&1 " + firstItem, "&2 " + savedItem}));
    EXPECT_TRUE(ui.messages.empty());
}

// Traced from the cases, kMode3d toggles bit 16: 1↔17, 2↔18 and 16→1. kToBarrier swaps 17 and 18,
// and also takes 16 to 18. The title, About text, check marks and Insert Anim visibility all
// follow the resulting value.
TEST_F(MainWindowTest, ModeCommandsSwitchTitleMenusAndButtons) {
    struct Case {
        int mode;
        int command;
        int after;
        const char* title;
    };
    const Case cases[] = {
        {17, ids::kToBarrier, 18, "Grillex!"}, {18, ids::kToBarrier, 17, "Lumivex!"},
        {16, ids::kToBarrier, 18, "Grillex!"}, {16, ids::kMode3d, 1, "Lumivex!"},
        {1, ids::kMode3d, 17, "Lumivex!"},     {2, ids::kMode3d, 18, "Grillex!"},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        Session session;
        session.working = SettingsRecord::defaults();
        session.working.modeFlags = static_cast<std::int16_t>(c.mode);
        MainDialogModel model(std::move(session));
        MainWindow window(model, ui);
        window.menuAction(c.command)->trigger();
        EXPECT_EQ(model.session().working.modeFlags, c.after) << c.mode;
        EXPECT_EQ(window.windowTitle(), QString(c.title) + " 4.3    10/15/20/30/40/50/60") << c.mode;
        EXPECT_EQ(window.menuAction(ids::kAbout)->text(), QString("&About ") + c.title) << c.mode;
        EXPECT_EQ(window.menuAction(ids::kToBarrier)->isChecked(), (c.after & kModeBarrier) != 0) << c.mode;
        EXPECT_EQ(window.menuAction(ids::kMode3d)->isChecked(), (c.after & kMode3d) != 0) << c.mode;
        EXPECT_EQ(control(window, ids::kInsertAnim)->isVisibleTo(&window), (c.after & kMode3d) != 0)
            << c.mode;
    }
}

TEST_F(MainWindowTest, OptionsOkKeepsTheModeAndUnitsShowConvertedValues) {
    ScriptedUi ui;
    Session session;
    session.defaults = session.working = SettingsRecord::defaults();
    MainDialogModel model(std::move(session));
    MainWindow window(model, ui);
    int hookCalls = 0;
    OptionsHooks hooks;
    // Only the separator hook is given. It sets useSeparators and counts its calls, and 1295 is
    // expected to stay disabled because no mark hook exists.
    hooks.separators = [&hookCalls](SettingsRecord& settings, QWidget*) {
        ++hookCalls;
        settings.useSeparators = 1;
        return true;
    };
    registerMenuDialogs(window, hooks);
    window.menuAction(ids::kToBarrier)->trigger();
    // The barrier command changes only the working mode. The test then checks that Options OK does
    // not undo it.
    ASSERT_EQ(model.session().working.modeFlags, 18);

    QStringList seen;
    testing::whenModal([&seen](QDialog& dialog) {
        auto text = [&dialog](int id) { return control<QLineEdit>(dialog, id)->text(); };
        // The fields show 8 and 40 in the inch units. After the Yes answer they show 8×2.54=20.32
        // and 40÷2.54≈15.748, with the label switched to bpcm. Clicking 1030 restores 8, 40 and
        // bpi.
        seen << dialog.objectName() << text(1015) << text(1035);
        control(dialog, 1031)->click(); // the scripted person answers Yes
        seen << text(1015) << text(1013) << text(1035) << control<QLineEdit>(dialog, 1035)->accessibleName();
        control(dialog, 1030)->click();
        seen << text(1015) << text(1035) << control<QLineEdit>(dialog, 1035)->accessibleName();
        EXPECT_FALSE(control(dialog, 1295)->isEnabled()) << "no alignment-mark dialog given";
        control(dialog, 1179)->click();
        EXPECT_TRUE(control(dialog, 1178)->isChecked()) << "the separator dialog's change shows";
        control<QLineEdit>(dialog, 1015)->setText("9");
        // setText does not emit textEdited, so the signal is sent by hand to act like typing.
        Q_EMIT control<QLineEdit>(dialog, 1015)->textEdited("9");
        control(dialog, 1)->click();
    });
    window.runCommand(ids::kOptions);
    // The expected list holds the dialog name, then the values before the switch, after 1031, and
    // after 1030, in that order.
    EXPECT_EQ(seen, (QStringList{"dlg141", "8", "40", "20.32", "25.4", "15.748", "Barriers (bpcm):", "8",
                                 "40", "Barriers (bpi):"}));
    EXPECT_EQ(hookCalls, 1);
    const Session& after = model.session();
    EXPECT_EQ(after.working.modeFlags, 18) << "Options OK keeps the working mode";
    EXPECT_EQ(after.working.outputWidth, 9.0);
    // OK writes the edited width to both the working and the default settings.
    EXPECT_EQ(after.defaults.outputWidth, 9.0);
    EXPECT_EQ(after.working.useSeparators, 1);
    EXPECT_EQ(window.windowTitle(), "Grillex! 4.3    10/15/20/30/40/50/60");

    // Cancel changes nothing.
    testing::whenModal([](QDialog& dialog) {
        control<QLineEdit>(dialog, 1015)->setText("3");
        Q_EMIT control<QLineEdit>(dialog, 1015)->textEdited("3");
        // 3 is typed, then Cancel (id 2) is clicked, so the width must stay at 9.
        control(dialog, 2)->click();
    });
    window.runCommand(ids::kOptions);
    EXPECT_EQ(model.session().working.outputWidth, 9.0);
}

// The Options' buttons open the mark and separator dialogs on the values being edited;
// their choices reach both copies on OK, and the custom colours of the working copy,
// which the colour choosers keep there, survive it.
TEST_F(MainWindowTest, OptionsOpenTheMarkAndSeparatorDialogsOnTheirValues) {
    Session session;
    session.defaults = session.working = SettingsRecord::defaults();
    session.working.customColors[3] = 0x112233;
    MainDialogModel model(std::move(session));
    ScriptedUi ui;
    MainWindow window(model, ui);
    // The mark and separator dialogs come from smallOptionDialogs, built on the session the model
    // holds.
    registerMenuDialogs(window, smallOptionDialogs(model.session()));

    bool saveAsDefaultShown = true;
    // Each whenModal handler is set up before the click that opens its dialog, so it runs when
    // that modal dialog appears.
    testing::whenModal([&saveAsDefaultShown](QDialog& options) {
        testing::whenModal<SeparatorOptionsDialog>([](SeparatorOptionsDialog& separators) {
            control<QSpinBox>(separators, ids::separators::kRatio)->setValue(5);
            control(separators, ids::separators::kAverageAdjacent)->click();
            control(separators, 1)->click();
        });
        control(options, options_ids::kSeparatorSettings)->click();
        testing::whenModal<MarkOptionsDialog>([&saveAsDefaultShown](MarkOptionsDialog& marks) {
            // Save As Default is expected hidden in the mark dialog opened from Options.
            saveAsDefaultShown = control(marks, ids::marks::kSaveAsDefault)->isVisibleTo(&marks);
            control(marks, ids::marks::kEnabled)->click();
            control(marks, 1)->click();
        });
        control(options, options_ids::kAlignmentMarkOptions)->click();
        EXPECT_TRUE(control(options, options_ids::kAlignmentMarks)->isChecked()) << "158's choice shows";
        control(options, 1)->click();
    });
    window.runCommand(ids::kOptions);

    EXPECT_FALSE(saveAsDefaultShown) << "the Options edit the defaults already";
    for (const SettingsRecord* copy : {&model.session().working, &model.session().defaults}) {
        EXPECT_EQ(copy->separatorRatio, 5);
        EXPECT_EQ(copy->separatorType, 1);
        EXPECT_EQ(copy->alignmentMarks, 1);
        EXPECT_EQ(copy->customColors[3], 0x112233u) << "Options OK keeps the custom colours";
    }
}

// A question asked while a dialog is open belongs over that dialog: its parent is the
// dialog, not the window the dialog blocks.
TEST_F(MainWindowTest, BoxesAskedFromADialogOpenOverIt) {
    QWidget window;
    // The service is given the outer window, yet the box must still open over the modal dialog.
    QtUiService ui(&window);
    QDialog dialog(&window);
    QWidget* boxParent = nullptr;
    Answer answer = Answer::Yes;
    testing::whenModal([&](QDialog& open) {
        testing::whenModal<QMessageBox>([&boxParent](QMessageBox& box) {
            boxParent = box.parentWidget();
            box.button(QMessageBox::No)->click();
        });
        // No is clicked even though the default is Yes, so the answer shows which button was
        // really pressed.
        answer = ui.ask("Adjust parameters?", "Change of units", Icon::Question, Buttons::YesNo, Answer::Yes);
        open.accept();
    });
    dialog.exec();
    EXPECT_EQ(boxParent, &dialog);
    EXPECT_EQ(answer, Answer::No);
}

// The dialogs of the menu name every control, in English and with the German library,
// whose words they then show.
TEST_F(MainWindowTest, TheMenuDialogsAreNamedAndSpeakGerman) {
    // The help page and the German library are both copied, because the program-directory override
    // points every lookup at this folder.
    TempFolder folder;
    std::filesystem::copy_file(platform::programDir() / "Vexel.hlp", folder / "Vexel.hlp");
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    struct Shown {
        QString options141Title, lineScreenLabel, lpiOption, aboutTitle, helpTitle, helpAnchor;
    };
    // Builds the Options dialog for modes 17 and 18 and checks that both have named controls. Only
    // mode 18 records its title, line-screen label and bpi option. It then opens the About box and
    // the help viewer and records their titles and anchor.
    auto look = [] {
        Shown shown;
        ScriptedUi ui;
        for (const int mode : {17, 18}) {
            Session session;
            session.defaults = session.working = SettingsRecord::defaults();
            session.working.modeFlags = static_cast<std::int16_t>(mode);
            OptionsModel model(session);
            OptionsDialog dialog(model, ui, {});
            testing::expectControlsNamed(dialog);
            if (mode != 18) continue;
            shown.options141Title = dialog.windowTitle();
            auto* lineScreen = control<QLineEdit>(dialog, options_ids::kLineScreen);
            // The line-screen caption is found as the label whose buddy is that edit.
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->buddy() == lineScreen) shown.lineScreenLabel = label->text();
            shown.lpiOption = control(dialog, options_ids::kAlwaysLpi)->text();
        }
        testing::whenModal([&shown](QDialog& about) {
            testing::expectControlsNamed(about, 1);
            shown.aboutTitle = about.windowTitle();
            about.accept();
        });
        showAboutBox(nullptr, 1);
        QWidget window;
        QDialog* help = showHelpIndex(&window, ui);
        EXPECT_TRUE(ui.messages.empty());
        // The help viewer is read only if it opened. Closing it with button 1 lets the second call
        // of look start clean.
        if (help) {
            EXPECT_EQ(help->objectName(), "dlg218");
            EXPECT_FALSE(control<QTextBrowser>(*help, 1000)->accessibleName().isEmpty());
            shown.helpTitle = help->windowTitle();
            shown.helpAnchor = control<QTextBrowser>(*help, 1000)->source().fragment();
            control(*help, 1)->click();
        }
        return shown;
    };
    // The English values are taken before the German library is loaded.
    const Shown english = look();
    EXPECT_EQ(english.options141Title, "Options");
    EXPECT_EQ(english.lineScreenLabel, "&Barriers (bpi):");
    EXPECT_EQ(english.lpiOption, "A&lways show line screen as bpi");
    EXPECT_EQ(english.aboutTitle, "About Lumivex!");
    EXPECT_EQ(english.helpTitle, "Help");
    EXPECT_EQ(english.helpAnchor, "contents");

    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    const Shown german = look();
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
    EXPECT_EQ(german.options141Title, "Optionen");
    EXPECT_EQ(german.lineScreenLabel, "&Barrieren (bpi):");
    EXPECT_EQ(german.lpiOption, "Barrieren i&mmer in bpi anzeigen");
    EXPECT_EQ(german.aboutTitle, "Über Lumivex!");
    EXPECT_EQ(german.helpTitle, "Hilfe");
    // The German help opens at its own anchor on the same page.
    EXPECT_EQ(german.helpAnchor, "contents-de") << "the German part of the page";
}

TEST_F(MainWindowTest, ACancelledLoadLeavesTheTitleAndTheCurrentProject) {
    TempFolder folder;
    // The current project has flip settings. The broken one sets mode 18 and refers to a picture
    // that does not exist.
    const auto current = writeProject(folder, testing::smallFlipSettings(), {}, "current.fpf");
    SettingsRecord barrier3d = SettingsRecord::defaults();
    barrier3d.modeFlags = 18;
    const auto broken = writeProject(folder, barrier3d, {folder / "gone.tif"}, "broken.f3d");
    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    ASSERT_TRUE(model.openProject(current, ui));
    window.refresh();
    const QString title = window.windowTitle();

    ui.openPaths = {broken};
    // Answer 3 cancels the missing-file choice dialog (187). Title, current project and working
    // mode must all stay as they were before the load.
    ui.choiceAnswers = {3}; // Cancel at the missing picture
    window.menuAction(ids::kOpenProject)->trigger();
    ASSERT_EQ(ui.choices.size(), 1u);
    EXPECT_EQ(ui.choices[0].dialog, 187);
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_EQ(model.session().currentProject, current);
    EXPECT_EQ(model.session().working.modeFlags, testing::smallFlipSettings().modeFlags);
}

TEST_F(MainWindowTest, TheMissingFileDialogShowsTheNameAndItsButtons) {
    TempFolder folder;
    const auto missing = folder / "gone.tif";
    const auto project = writeProject(folder, testing::smallFlipSettings(), {missing}, "job.fpf");
    // This uses the real Qt service, so the actual missing-file dialog (dlg187) is shown.
    QtUiService ui;
    QString name;
    testing::whenModal([&name](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "dlg187");
        name = control<QLineEdit>(dialog, 1011)->text();
        for (const int id : {1441, 1443, 2})
            EXPECT_FALSE(control(dialog, id)->accessibleName().isEmpty()) << id;
        // "Load it anyway" keeps the entry under its missing path and does not cancel the load.
        control(dialog, 1442)->click(); // load it anyway
    });
    const auto loaded = loadProject(project, ui);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(name.toStdString(), missing.string());
    EXPECT_FALSE(loaded->cancelled);
    ASSERT_EQ(loaded->entries.size(), 1u);
    EXPECT_EQ(loaded->entries[0].name, missing.string());
}

TEST_F(MainWindowTest, HelpIndexShowsTheHelpFileOrSaysItIsMissing) {
    TempFolder folder;
    const auto shipped = platform::programDir() / "Vexel.hlp";
    ASSERT_TRUE(std::filesystem::exists(shipped)) << "the help page lies beside the program";
    // The program directory is empty at first, so Help Index reports the missing path and opens no
    // viewer.
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerMenuDialogs(window, {});
    window.menuAction(ids::kHelpIndex)->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The help file cannot be found:\n\n" + (folder / "Vexel.hlp").string());
    EXPECT_EQ(window.findChild<QDialog*>("dlg218"), nullptr);

    std::filesystem::copy_file(shipped, folder / "Vexel.hlp");
    window.menuAction(ids::kHelpIndex)->trigger();
    auto* viewer = window.findChild<QDialog*>("dlg218");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    const QString text = control<QTextBrowser>(*viewer, 1000)->toPlainText();
    // The page holds both the English part and the German part.
    EXPECT_TRUE(text.startsWith("Lumivex Help")) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains("Contents"));
    EXPECT_TRUE(text.contains("Lumivex-Hilfe")) << "the German part";
    // Every link of the page leads to an anchor it holds.
    std::ifstream page(folder / "Vexel.hlp");
    const std::string html{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    int links = 0;
    for (std::size_t at = html.find("href=\"#"); at != std::string::npos;
         at = html.find("href=\"#", at + 1)) {
        // 7 skips the characters href="# so the anchor runs from there to the closing quote, and
        // each anchor must appear as a name="..." target.
        const std::size_t start = at + 7;
        const std::string anchor = html.substr(start, html.find('"', start) - start);
        EXPECT_NE(html.find("name=\"" + anchor + "\""), std::string::npos) << anchor;
        ++links;
    }
    // More than 16 links must be found.
    EXPECT_GT(links, 16);
    window.menuAction(ids::kHelpIndex)->trigger();
    // Triggering Help Index again reuses the open viewer instead of adding a second one.
    EXPECT_EQ(window.findChildren<QDialog*>("dlg218").size(), 1) << "one viewer";
    viewer->close();
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
