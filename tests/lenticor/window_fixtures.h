// SPDX-License-Identifier: MIT
// Fixtures of the tests of Lenticor's windows on Qt's offscreen platform: the one
// application, the Qt UI service with scripted answers in place of its modal dialogs,
// the main window opened in a temporary folder, the answering of a modal dialog once
// it is shown, and the check that a dialog's texts come from the dialog-text table.
#pragma once

#include "ui/lenticor_dlg.h"

#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "ui/widgets.h"
#include "workspace_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <deque>
#include <functional>
#include <set>

namespace lenticor::window_testing {

namespace fs = std::filesystem;

/// Types `text` over the whole text of `edit`, as the person does.
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

/// The control `id` of `dialog` (control numbers repeat across dialogs).
template <class Widget> Widget* controlIn(const QWidget* dialog, int id) {
    Widget* widget = dialog->findChild<Widget*>(ControlName(id));
    EXPECT_NE(widget, nullptr) << dialog->objectName().toStdString() << " " << id;
    return widget;
}

/// A click of the person on button `id` of `dialog`.
inline void clickIn(const QWidget* dialog, int id) {
    controlIn<QAbstractButton>(dialog, id)->click();
}

/// A click of the mouse on row `row` of `list`.
inline void clickRow(QTreeWidget* list, int row) {
    const QRect place = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

/// The rows of `list`, the cells of each joined by "|".
inline std::vector<std::string> rowTexts(const QTreeWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column);
        rows.push_back(cells.join(QLatin1Char('|')).toStdString());
    }
    return rows;
}

/// The rows of `list` shown selected.
inline std::vector<int> selectedRows(const QTreeWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) rows.push_back(i);
    return rows;
}

/// Runs `answer` on the modal dialog on top once it is shown (the call that opens it
/// runs its own event loop).
inline void whenModalShown(std::function<void(QDialog*)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

// One application for the whole run, never destroyed: tearing Qt down from the exit
// handlers crashes inside Qt.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "lenticor_window_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The Qt service with scripted answers in place of the modal dialogs. The answers are
// given on the GUI thread, also when a run on the worker asks.
class ScriptedQtUi : public QtLenticorUi {
public:
    using QtLenticorUi::QtLenticorUi;
    std::vector<std::string> messages;
    std::vector<std::string> details;
    std::vector<std::string> questions;
    std::vector<FileDialogSpec> saveDialogs, openDialogs;
    std::deque<QString> savePaths;
    std::deque<QStringList> openPaths;
    std::deque<bool> answers;      ///< of the questions, in turn; the default button when none is left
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
        return answers.empty() ? defaultYes : next(answers);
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

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        testing::writeTestDatabases(folder);
    }
    void TearDown() override {
        window.reset();
        SetLanguage(0);
    }

    fs::path view(const std::string& name, BYTE grey = 100, int width = 300, int height = 150) {
        const fs::path path = folder / "views" / name;
        testing::writePicture(path, width, height, 8, grey);
        return path;
    }
    CLenticorDlg& open(std::vector<std::string> viewPaths = {}, int language = 0) {
        store.setInt("Lenticor", "Language", language);
        CommandLineRequest request;
        request.viewPaths = std::move(viewPaths);
        MainDialogSetup setup{{}, settingsPath, settingsPath, [this](const fs::path& page) {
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
    /// Clicks the window's button `id`, runs `work` in the dialog it opens, and then
    /// closes that dialog as Esc does if it is still open.
    void inDialogOf(int id, std::function<void(QDialog*)> work) {
        bool shown = false;
        whenModalShown([&](QDialog* dialog) {
            shown = true;
            work(dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        click(id);
        EXPECT_TRUE(shown) << id;
    }
    template <class Widget> Widget* control(int id) const { return controlIn<Widget>(window.get(), id); }
    MainDialogModel& model() { return window->model(); }
    // A click of the person (the press and release of QAbstractButton::click).
    void click(int id) { control<QAbstractButton>(id)->click(); }
    void type(int id, const QString& text) { typeInto(control<QLineEdit>(id), text); }
    std::vector<std::string> shownRows() const {
        std::vector<std::string> rows;
        const auto* list = control<QTreeWidget>(ids::kViewListView);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(
                (list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1)).toStdString());
        return rows;
    }
    void drop(const std::vector<fs::path>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const fs::path& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        dropAccepted = enter.isAccepted();
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        QApplication::processEvents();
    }
    bool waitForRun() {
        return QTest::qWaitFor([this] { return !window->runInProgress(); }, 60000);
    }

    WorkFolder folder;
    platform::SettingsStore store{folder / "store.ini"};
    fs::path settingsPath = folder.programDir() / "Lenticor.ini";
    std::vector<fs::path> openedPages;
    std::unique_ptr<CLenticorDlg> window;
    ScriptedQtUi* ui = nullptr;
    bool dropAccepted = false;
};

// Every text the window shows, with where it is.
inline std::vector<std::pair<QString, QString>> shownTexts(const QWidget& window) {
    std::vector<std::pair<QString, QString>> texts{{"title", window.windowTitle()}};
    const std::set<QString> modelValues = {ControlName(ids::kCanvasWidthLabel),
                                           ControlName(ids::kCanvasHeightLabel),
                                           ControlName(ids::kStatusLabel)};
    for (const auto* button : window.findChildren<QAbstractButton*>())
        if (!qobject_cast<const QToolButton*>(button))
            texts.emplace_back(button->objectName(), button->text());
    for (const auto* label : window.findChildren<QLabel*>())
        if (!modelValues.count(label->objectName()) && label->pixmap().isNull())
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

/// Every text `dialog` shows is a row of the dialog-text table in `language` or one of
/// `alsoShown` (texts of the numbered string table), and every numbered control can be
/// named by a screen reader.
inline void expectTextsFromTheTable(const QWidget& dialog, int language,
                                    const std::set<QString>& alsoShown = {}) {
    std::set<QString> tableTexts = alsoShown;
    for (const DialogText& row : kDialogTexts)
        tableTexts.insert(QString::fromUtf8(language == 1 && row.russian ? row.russian : row.english));
    for (const auto& [where, text] : shownTexts(dialog)) {
        EXPECT_FALSE(text.isEmpty()) << where.toStdString();
        EXPECT_TRUE(tableTexts.count(text)) << language << " " << dialog.objectName().toStdString() << " "
                                            << where.toStdString() << ": " << text.toStdString();
    }
    for (const auto* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->objectName().startsWith("ctl") || widget->isHidden()) continue;
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        bool named = !widget->accessibleName().isEmpty() || (button && !button->text().isEmpty());
        for (const auto* label : dialog.findChildren<QLabel*>())
            named = named || label->buddy() == widget;
        EXPECT_TRUE(named) << dialog.objectName().toStdString() << " " << widget->objectName().toStdString();
    }
}

} // namespace lenticor::window_testing
