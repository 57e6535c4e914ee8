// SPDX-License-Identifier: MIT
// Fixtures of the tests of the editors the main window opens (the database editors and
// the queue editor): clicks on their buttons and rows, the rows they show, the dialog
// opened by a button of the window, and the check that a dialog's texts come from the
// dialog-text table.
#pragma once

#include "qt_fixtures.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace lenticor::testing {

/// A click of the person on button `id` of `dialog`.
inline void ClickIn(const QWidget* dialog, int id) {
    Child<QAbstractButton>(dialog, id)->click();
}

/// A click of the mouse on row `row` of `list`.
inline void ClickRow(QTreeWidget* list, int row) {
    const QRect place = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

/// The rows of `list`, the cells of each joined by "|".
inline std::vector<std::string> RowTexts(const QTreeWidget* list) {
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
inline std::vector<int> SelectedRows(const QTreeWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) rows.push_back(i);
    return rows;
}

/// The main window with the editors it opens.
class EditorFixture : public WindowFixture {
protected:
    /// Runs `work` in the modal dialog that `open` opens, and then closes that dialog as
    /// Esc does if it is still shown.
    static void inModal(const std::function<void()>& open, const std::function<void(QDialog*)>& work) {
        bool shown = false;
        answerModal([&](QDialog* dialog) {
            shown = true;
            work(dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        open();
        EXPECT_TRUE(shown);
    }
    /// The same for the dialog of the window's button `id`.
    void inDialogOf(int id, const std::function<void(QDialog*)>& work) {
        SCOPED_TRACE(id);
        inModal([&] { click(id); }, work);
    }
    /// The window's view list: "<position> <path>" for every row.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> rows;
        const auto* list = control<QTreeWidget>(ids::kViewListView);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(
                (list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1)).toStdString());
        return rows;
    }
};

} // namespace lenticor::testing
