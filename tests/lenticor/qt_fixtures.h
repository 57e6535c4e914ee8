// SPDX-License-Identifier: MIT
// Fixtures of the tests of Lenticor's windows on Qt's offscreen platform: the one
// application of a test run, the window's UI service with scripted answers in place
// of its modal boxes, the answering of a modal dialog once it shows, and every text a
// window shows.
#pragma once

#include "ui/lenticor_dlg.h"
#include "ui/qt_ui_service.h"
#include "ui/widgets.h"
#include "workspace_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace lenticor::testing {

/// One application for the whole run, never destroyed: tearing Qt down from the exit
/// handlers crashes inside Qt.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "lenticor_window_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

/// The Qt service with scripted answers in place of the modal dialogs. The answers are
/// given on the GUI thread, also when a run on the worker asks.
class ScriptedQtUi : public QtLenticorUi {
public:
    using QtLenticorUi::QtLenticorUi;
    std::vector<std::string> messages;
    std::vector<std::string> details;
    std::vector<std::string> questions;
    std::vector<FileDialogSpec> saveDialogs, openDialogs;
    std::deque<QString> savePaths;
    std::deque<QStringList> openPaths;
    std::deque<bool> answers;      ///< next answers to questions; empty: the default button
    std::vector<bool> onGuiThread; ///< for every answer: was it given on the GUI thread
    std::function<void()> whileSaveDialogOpen;

protected:
    void messageBox(const QString& text, const QString& detail) override {
        noteThread();
        messages.push_back(text.toStdString());
        details.push_back(detail.toStdString());
    }
    bool questionBox(const QString& text, Buttons, bool defaultYes) override {
        noteThread();
        questions.push_back(text.toStdString());
        if (answers.empty()) return defaultYes;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString saveDialog(const FileDialogSpec& spec) override {
        noteThread();
        saveDialogs.push_back(spec);
        if (whileSaveDialogOpen) whileSaveDialogOpen();
        return next(savePaths);
    }
    QStringList openDialog(const FileDialogSpec& spec) override {
        noteThread();
        openDialogs.push_back(spec);
        return next(openPaths);
    }

private:
    void noteThread() { onGuiThread.push_back(QThread::currentThread() == window()->thread()); }
    template <typename T> static T next(std::deque<T>& answers) {
        if (answers.empty()) return {};
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

/// The control numbered `id` inside `parent` (a window or one of its dialogs); a
/// failure when there is none.
template <class Widget> Widget* Child(const QWidget* parent, int id) {
    Widget* widget = parent->findChild<Widget*>(ControlName(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

/// Types `text` into edit `id` of `parent` over what it held, as a person does.
inline void TypeInto(const QWidget* parent, int id, const QString& text) {
    QLineEdit* edit = Child<QLineEdit>(parent, id);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

/// Tests of the main window: a work folder with the test databases, the window opened
/// with views in a language, its scripted UI service, and the person's clicks and typing.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        writeTestDatabases(folder);
    }
    void TearDown() override {
        window.reset();
        SetLanguage(0);
    }

    /// A grey view picture in the work folder.
    std::filesystem::path view(const std::string& name, BYTE grey = 100, int width = 300, int height = 150) {
        const std::filesystem::path path = folder / "views" / name;
        writePicture(path, width, height, 8, grey);
        return path;
    }
    CLenticorDlg& open(std::vector<std::string> viewPaths = {}, int language = 0) {
        store.setInt("Lenticor", "Language", language);
        CommandLineRequest request;
        request.viewPaths = std::move(viewPaths);
        MainDialogSetup setup{{}, settingsPath, settingsPath, [this](const std::filesystem::path& page) {
                                  openedPages.push_back(page);
                                  return true;
                              }};
        window = std::make_unique<CLenticorDlg>(store, setup, request, [this](QWidget* w) {
            auto scripted = std::make_unique<ScriptedQtUi>(w);
            ui = scripted.get();
            return scripted;
        });
        window->show();
        QApplication::processEvents();
        ui->messages.clear(); // the first start says the settings file is missing
        return *window;
    }
    template <class Widget> Widget* control(int id) const { return Child<Widget>(window.get(), id); }
    MainDialogModel& model() { return window->model(); }
    // A click of the person (the press and release of QAbstractButton::click).
    void click(int id) { control<QAbstractButton>(id)->click(); }
    void type(int id, const QString& text) { TypeInto(window.get(), id, text); }

    WorkFolder folder;
    platform::SettingsStore store{folder / "store.ini"};
    std::filesystem::path settingsPath = folder.programDir() / "Lenticor.ini";
    std::vector<std::filesystem::path> openedPages;
    std::unique_ptr<CLenticorDlg> window;
    ScriptedQtUi* ui = nullptr;
};

/// Runs `answer` on the modal dialog on top once the event loop shows it (call before
/// the action that opens it). The dialog must be a QDialog of type `Dialog`.
template <class Dialog = QDialog>
void answerModal(std::type_identity_t<std::function<void(Dialog*)>> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no modal dialog of that kind is shown";
        answer(dialog);
    });
}

/// Every text `window` shows, with where it is: its title, the texts of its buttons
/// (but tool buttons) and labels (but those named in `values`, which show values, and
/// pictures), group titles, list columns and accessible names.
inline std::vector<std::pair<QString, QString>> ShownTexts(const QWidget& window,
                                                           const std::set<QString>& values = {}) {
    std::vector<std::pair<QString, QString>> texts{{"title", window.windowTitle()}};
    for (const auto* button : window.findChildren<QAbstractButton*>())
        if (!qobject_cast<const QToolButton*>(button) && !button->text().isEmpty())
            texts.emplace_back(button->objectName(), button->text());
    for (const auto* label : window.findChildren<QLabel*>())
        if (!values.count(label->objectName()) && label->pixmap().isNull())
            texts.emplace_back("label", label->text());
    for (const auto* box : window.findChildren<QGroupBox*>())
        texts.emplace_back("group", box->title());
    for (const auto* list : window.findChildren<QTreeWidget*>())
        for (int column = 0; column < list->columnCount(); ++column)
            texts.emplace_back("column", list->headerItem()->text(column));
    for (const auto* widget : window.findChildren<QWidget*>())
        if (!widget->accessibleName().isEmpty())
            texts.emplace_back("name of " + widget->objectName(), widget->accessibleName());
    return texts;
}

/// The numbered controls ("ctlNNNN") of `window` that nothing names for a screen
/// reader: no accessible name, no text of their own (buttons, labels, group titles), no label whose
/// buddy they are.
inline std::vector<std::string> UnnamedControls(const QWidget& window) {
    std::vector<std::string> unnamed;
    for (const auto* widget : window.findChildren<QWidget*>()) {
        if (!widget->objectName().startsWith("ctl") || widget->isHidden()) continue;
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* group = qobject_cast<const QGroupBox*>(widget);
        bool named = !widget->accessibleName().isEmpty() || (button && !button->text().isEmpty()) ||
                     (label && !label->text().isEmpty()) || (group && !group->title().isEmpty());
        for (const auto* caption : window.findChildren<QLabel*>())
            named = named || caption->buddy() == widget;
        if (!named) unnamed.push_back(widget->objectName().toStdString());
    }
    return unnamed;
}

} // namespace lenticor::testing
